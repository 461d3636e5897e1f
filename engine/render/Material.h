#pragma once
#include <cstddef>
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
// The engine's shaders (a game defines its own with DefineShader):
//   "Lit"    soft diffuse and ambient light; "_BaseColor" (alpha fades), "_MainTex", "_Emission",
//            "_Inversion" (0 the colours as they are, 1 their negative: black turns white) and
//            "_Offset" (xy shift of the texture coordinates; a repeating texture scrolls without a seam)
//   "Unlit"  flat colour; "_BaseColor", "_MainTex" (grid lines, marks)
//   "Sprite" unlit textured, always blended; "_BaseColor", "_MainTex"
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

    // A shader a material can name: the properties it reads, with their defaults, and the body of its
    // fragment stage. "_BaseColor" comes first; each colour, vector and float takes one slot of four
    // floats per instance, in order (slot i reaches the body as the vec4 vP<i>), textures none. The body
    // is GLSL 3.30 holding main(); it may call Shade(albedo, normal) and FacingNormal(), and read vWorld,
    // vNormal, vLocalNormal, vUv and the sampler uTexture, and writes outColor.
    struct ShaderDefinition {
        std::string name;
        std::vector<PropertyInfo> properties;
        std::string fragmentBody;
        bool blends = false;  // always drawn with the transparent objects
    };
    // A draw instance carries its matrix and the slots in the 16 vertex attributes GL promises.
    static constexpr int MaxPropertySlots = 9;

    static constexpr const char* LitShader = "Lit";
    static constexpr const char* UnlitShader = "Unlit";
    static constexpr const char* SpriteShader = "Sprite";
    static constexpr std::size_t LitShaderIndex = 0;
    static constexpr std::size_t UnlitShaderIndex = 1;
    static constexpr std::size_t SpriteShaderIndex = 2;

    // Adds a shader for materials to name and returns its index. Defining a name again with the same
    // definition returns the index it has; a different definition fails with "Shader already defined
    // differently", one without "_BaseColor" first with "A shader's first property is _BaseColor", one
    // with too many slots with "A shader reads at most 9 values".
    static std::size_t DefineShader(ShaderDefinition definition);
    static std::size_t ShaderCount();
    static const ShaderDefinition& ShaderAt(std::size_t index);
    // Colours, vectors and floats the shader reads: the four-float slots of each draw instance.
    static int PropertySlots(std::size_t index);
    // The shader's properties after "_BaseColor" that take an instance slot, resolved, in order.
    struct SlotProperty {
        Property property;
        PropertyType type;
    };
    static const std::vector<SlotProperty>& InstanceProperties(std::size_t index);

    // Fails with "Unknown shader" for a name no shader has.
    explicit Material(std::string shader = LitShader, std::string name = {});
    // A copy is a new instance with the same shader and values (a renderer's own material).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    std::size_t ShaderIndex() const { return _shaderIndex; }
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
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
    {
        SetTexture(Property(name), std::move(texture));
    }
    const std::shared_ptr<Texture>& GetTexture(const std::string& name) const { return GetTexture(Property(name)); }

    // "_BaseColor" and "_MainTex", resolved.
    static Property BaseColor();
    static Property MainTex();
    // The main colour, "_BaseColor".
    glm::vec4 Color() const { return GetColor(BaseColor()); }
    void SetColor(const glm::vec4& color) { SetColor(BaseColor(), color); }

    bool Transparent() const;

    // Properties the shader reads, in its own order.
    static const std::vector<PropertyInfo>& ShaderProperties(const std::string& shader);
    static bool ShaderExists(const std::string& shader);
    static bool ShaderBlends(const std::string& shader);

    struct Defaults;

private:
    struct Value {
        glm::vec4 value{0.0f};
        bool set = false;
    };
    std::string _shader;
    std::size_t _shaderIndex = LitShaderIndex;
    const Defaults* _defaults = nullptr;  // the shader's defaults by slot
    std::string _name;
    std::uint64_t _id;
    std::vector<Value> _values;                       // by slot
    std::vector<std::shared_ptr<Texture>> _textures;  // by slot
};
