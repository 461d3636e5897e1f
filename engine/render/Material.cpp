#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace {
std::atomic<std::uint64_t> lastMaterialId{0};

using Type = Material::PropertyType;

const char* const LitBody = R"(void main()
{
    vec4 base = vP0 * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y) + vec2(vP3.x, -vP3.y));
    vec3 albedo = mix(base.rgb, vec3(1.0) - base.rgb, clamp(vP2.x, 0.0, 1.0));
    outColor = vec4(Shade(albedo, FacingNormal()) + vP1.rgb, base.a);
}
)";

const char* const UnlitBody = R"(void main()
{
    outColor = vP0 * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
}
)";

struct ShaderTable {
    // A deque: definitions handed out by reference stay where they are while others are added.
    std::deque<Material::ShaderDefinition> definitions;
    std::unordered_map<std::string, std::size_t> indices;
};

ShaderTable& Shaders()
{
    static ShaderTable table = [] {
        ShaderTable made;
        const auto add = [&made](Material::ShaderDefinition definition) {
            made.indices.emplace(definition.name, made.definitions.size());
            made.definitions.push_back(std::move(definition));
        };
        // In the order of the index constants.
        add({Material::LitShader,
             {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
              {"_Emission", Type::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
              {"_Inversion", Type::Float, glm::vec4(0.0f)},
              {"_Offset", Type::Vector, glm::vec4(0.0f)},
              {"_MainTex", Type::Texture}},
             LitBody,
             false});
        add({Material::UnlitShader, {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_MainTex", Type::Texture}}, UnlitBody,
             false});
        add({Material::SpriteShader, {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_MainTex", Type::Texture}}, UnlitBody,
             true});
        return made;
    }();
    return table;
}

bool SameProperties(const std::vector<Material::PropertyInfo>& a, const std::vector<Material::PropertyInfo>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.type == y.type && x.defaultValue == y.defaultValue;
    });
}

int SlotsOf(const std::vector<Material::PropertyInfo>& properties)
{
    return static_cast<int>(std::count_if(properties.begin(), properties.end(),
                                          [](const auto& info) { return info.type != Type::Texture; }));
}

const Material::PropertyInfo* FindInfo(const std::string& shader, std::string_view name)
{
    for (const auto& info : Material::ShaderProperties(shader))
        if (info.name == name)
            return &info;
    return nullptr;
}

const std::shared_ptr<Texture> noTexture;
}

Material::Material(std::string shader, std::string name) : _name(std::move(name)), _id(++lastMaterialId)
{
    SetShader(shader);
}

Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(), _shader(other._shader), _shaderIndex(other._shaderIndex), _name(other._name), _id(++lastMaterialId), _values(other._values),
      _textures(other._textures)
{
}

void Material::SetShader(const std::string& shader)
{
    const ShaderTable& table = Shaders();
    const auto it = table.indices.find(shader);
    if (it == table.indices.end())
        throw std::invalid_argument("Unknown shader");
    _shader = shader;
    _shaderIndex = it->second;
}

bool Material::HasProperty(const std::string& name) const { return FindInfo(_shader, name) != nullptr; }

void Material::SetColor(const std::string& name, const glm::vec4& color) { _values[name] = color; }

glm::vec4 Material::GetColor(const std::string& name) const { return GetVector(name); }

void Material::SetVector(const std::string& name, const glm::vec4& vector) { _values[name] = vector; }

glm::vec4 Material::GetVector(const std::string& name) const
{
    if (auto it = _values.find(name); it != _values.end())
        return it->second;
    if (const PropertyInfo* info = FindInfo(_shader, name))
        return info->defaultValue;
    return glm::vec4(0.0f);
}

void Material::SetFloat(const std::string& name, float value) { _values[name] = glm::vec4(value, 0.0f, 0.0f, 0.0f); }

float Material::GetFloat(const std::string& name) const { return GetVector(name).x; }

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    _textures[name] = std::move(texture);
}

const std::shared_ptr<Texture>& Material::GetTexture(const std::string& name) const
{
    if (auto it = _textures.find(name); it != _textures.end())
        return it->second;
    return noTexture;
}

bool Material::Transparent() const { return ShaderBlends(_shader) || Color().w < 0.999f; }

std::size_t Material::DefineShader(ShaderDefinition definition)
{
    ShaderTable& table = Shaders();
    if (auto it = table.indices.find(definition.name); it != table.indices.end()) {
        const ShaderDefinition& known = table.definitions[it->second];
        if (!SameProperties(known.properties, definition.properties) || known.fragmentBody != definition.fragmentBody ||
            known.blends != definition.blends)
            throw std::invalid_argument("Shader already defined differently");
        return it->second;
    }
    if (definition.properties.empty() || definition.properties.front().name != "_BaseColor" ||
        definition.properties.front().type != PropertyType::Color)
        throw std::invalid_argument("A shader's first property is _BaseColor");
    if (SlotsOf(definition.properties) > MaxPropertySlots)
        throw std::invalid_argument("A shader reads at most 9 values");
    const std::size_t index = table.definitions.size();
    table.indices.emplace(definition.name, index);
    table.definitions.push_back(std::move(definition));
    return index;
}

std::size_t Material::ShaderCount() { return Shaders().definitions.size(); }

const Material::ShaderDefinition& Material::ShaderAt(std::size_t index) { return Shaders().definitions.at(index); }

int Material::PropertySlots(std::size_t index) { return SlotsOf(ShaderAt(index).properties); }

const std::vector<Material::PropertyInfo>& Material::ShaderProperties(const std::string& shader)
{
    static const std::vector<PropertyInfo> none;
    const ShaderTable& table = Shaders();
    if (auto it = table.indices.find(shader); it != table.indices.end())
        return table.definitions[it->second].properties;
    return none;
}

bool Material::ShaderExists(const std::string& shader) { return Shaders().indices.contains(shader); }

bool Material::ShaderBlends(const std::string& shader)
{
    const ShaderTable& table = Shaders();
    const auto it = table.indices.find(shader);
    return it != table.indices.end() && table.definitions[it->second].blends;
}
