#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class Texture;

// What a mesh is drawn with: a shader chosen by name and its properties set by name. A shader declares
// its properties with defaults; HasProperty tells whether the shader reads a name. Values set under a
// name the shader does not read are kept (and read back) but change nothing on screen.
//
// Shaders:
//   "Lit"    soft diffuse and ambient light; "_BaseColor" (alpha fades), "_MainTex", "_Emission",
//            "_Inversion" (0 the colours as they are, 1 their negative: black turns white) and
//            "_Offset" (xy shift of the texture coordinates; a repeating texture scrolls without a seam)
//   "Unlit"  flat colour; "_BaseColor", "_MainTex" (grid lines, marks)
//   "Block"  the coloured block: a pale body with a coloured glow spot around the world point "_Point"
//            ("_PointColor", radius "_PointRadius"), an edge highlight along "_EdgeVector" scaled by
//            "_EdgeVisibility", and "_Saturation" (0 full colour, 1 grey: the damaged look); "_BaseColor"
//   "Sprite" unlit textured, always blended; "_BaseColor", "_MainTex"
//   "Corners" lit like "Lit", with a glow blended from four corner colours over the texture coordinates
//            ("_TopLeftColor" at (0, 1), "_TopRightColor", "_BottomLeftColor", "_BottomRightColor"; black
//            adds nothing); "_BaseColor", "_MainTex" (its alpha lays dark marks over the base)
// A material is drawn with the transparent objects (blended, back to front) when its "_BaseColor"
// alpha is below 1, or always when its shader blends. Materials live in shared_ptrs (renderers share
// them), which is also how a tween of a material's value knows when the material is gone.
//
// Values are kept by property slot. Code that writes every frame resolves its names once into a
// Property at set-up and writes through it; the calls by name look the slot up on each call and are
// meant for set-up code. Materials belong to the main thread, like the rest of the scene.
class Material : public std::enable_shared_from_this<Material> {
public:
    // A property name resolved to its slot, the same slot for every material and shader.
    class Property {
    public:
        explicit Property(std::string_view name);
        std::uint32_t Slot() const { return _slot; }
        const std::string& Name() const;
        bool operator==(const Property&) const = default;

    private:
        std::uint32_t _slot;
    };

    enum class PropertyType : std::uint8_t { Color, Vector, Float, Texture };
    struct PropertyInfo {
        std::string name;
        PropertyType type;
        glm::vec4 defaultValue{0.0f};  // floats use x
    };

    static constexpr const char* LitShader = "Lit";
    static constexpr const char* UnlitShader = "Unlit";
    static constexpr const char* BlockShader = "Block";
    static constexpr const char* SpriteShader = "Sprite";
    static constexpr const char* CornersShader = "Corners";

    // Fails with "Unknown shader" for a name no shader has.
    explicit Material(std::string shader = LitShader, std::string name = {});
    // A copy is a new instance with the same shader and values (a renderer's own material).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    void SetShader(const std::string& shader);
    std::uint64_t Id() const { return _id; }

    bool HasProperty(const std::string& name) const { return HasProperty(Property(name)); }
    bool HasProperty(Property property) const;

    void SetColor(Property property, const glm::vec4& color) { SetVector(property, color); }
    glm::vec4 GetColor(Property property) const { return GetVector(property); }
    void SetVector(Property property, const glm::vec4& vector);
    glm::vec4 GetVector(Property property) const;
    void SetFloat(Property property, float value) { SetVector(property, glm::vec4(value, 0.0f, 0.0f, 0.0f)); }
    float GetFloat(Property property) const { return GetVector(property).x; }
    void SetTexture(Property property, std::shared_ptr<Texture> texture);
    // Null when nothing was set (the renderer samples white).
    const std::shared_ptr<Texture>& GetTexture(Property property) const;

    void SetColor(const std::string& name, const glm::vec4& color) { SetColor(Property(name), color); }
    glm::vec4 GetColor(const std::string& name) const { return GetColor(Property(name)); }
    void SetVector(const std::string& name, const glm::vec4& vector) { SetVector(Property(name), vector); }
    glm::vec4 GetVector(const std::string& name) const { return GetVector(Property(name)); }
    void SetFloat(const std::string& name, float value) { SetFloat(Property(name), value); }
    float GetFloat(const std::string& name) const { return GetFloat(Property(name)); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { SetTexture(Property(name), std::move(texture)); }
    const std::shared_ptr<Texture>& GetTexture(const std::string& name) const { return GetTexture(Property(name)); }

    // The main colour, "_BaseColor".
    static Property BaseColor();
    static Property MainTex();
    glm::vec4 Color() const { return GetColor(BaseColor()); }
    void SetColor(const glm::vec4& color) { SetColor(BaseColor(), color); }

    bool Transparent() const;

    // Properties the shader reads, in its own order.
    static const std::vector<PropertyInfo>& ShaderProperties(const std::string& shader);
    static bool ShaderExists(const std::string& shader);
    static bool ShaderBlends(const std::string& shader);

    struct ShaderInfo;

private:
    struct Value {
        glm::vec4 value{0.0f};
        bool set = false;
    };
    std::string _shader;
    const ShaderInfo* _shaderInfo = nullptr;
    std::string _name;
    std::uint64_t _id;
    std::vector<Value> _values;                       // by slot
    std::vector<std::shared_ptr<Texture>> _textures;  // by slot
};
