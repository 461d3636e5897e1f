#include "engine/render/Material.h"

#include <atomic>
#include <functional>
#include <deque>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace {
std::atomic<std::uint64_t> lastMaterialId{0};

using Type = Material::PropertyType;

// Every property name ever resolved, by slot. Looked up by string_view, so a name costs no copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct Slots {
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> byName;
    std::deque<std::string> names;
};
Slots& PropertySlots()
{
    static Slots slots;
    return slots;
}
}

struct Material::ShaderInfo {
    std::vector<PropertyInfo> properties;
    std::vector<std::optional<glm::vec4>> defaults;  // by slot; none for a property the shader does not read
};

namespace {
std::unordered_map<std::string, Material::ShaderInfo> MakeShaders()
{
    const std::unordered_map<std::string, std::vector<Material::PropertyInfo>> properties = {
        {Material::LitShader,
         {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
          {"_Emission", Type::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
          {"_Inversion", Type::Float, glm::vec4(0.0f)},
          {"_Offset", Type::Vector, glm::vec4(0.0f)},
          {"_MainTex", Type::Texture}}},
        {Material::UnlitShader, {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_MainTex", Type::Texture}}},
        {Material::BlockShader,
         {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
          {"_PointColor", Type::Color, glm::vec4(1.0f)},
          {"_Point", Type::Vector, glm::vec4(0.0f)},
          {"_EdgeVector", Type::Vector, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)},
          {"_PointRadius", Type::Float, glm::vec4(2.0f, 0.0f, 0.0f, 0.0f)},
          {"_EdgeVisibility", Type::Float, glm::vec4(0.0f)},
          {"_Saturation", Type::Float, glm::vec4(0.0f)}}},
        {Material::SpriteShader, {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_MainTex", Type::Texture}}},
        {Material::CornersShader,
         {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
          {"_TopLeftColor", Type::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
          {"_TopRightColor", Type::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
          {"_BottomLeftColor", Type::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
          {"_BottomRightColor", Type::Color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
          {"_MainTex", Type::Texture}}},
    };
    std::unordered_map<std::string, Material::ShaderInfo> shaders;
    for (const auto& [shader, list] : properties) {
        Material::ShaderInfo& info = shaders[shader];
        info.properties = list;
        for (const Material::PropertyInfo& property : list) {
            const std::uint32_t slot = Material::Property(property.name).Slot();
            if (info.defaults.size() <= slot)
                info.defaults.resize(slot + 1);
            info.defaults[slot] = property.defaultValue;
        }
    }
    return shaders;
}

const std::unordered_map<std::string, Material::ShaderInfo>& Shaders()
{
    static const std::unordered_map<std::string, Material::ShaderInfo> shaders = MakeShaders();
    return shaders;
}

const std::shared_ptr<Texture> noTexture;
}

Material::Property::Property(std::string_view name)
{
    Slots& slots = PropertySlots();
    if (auto it = slots.byName.find(name); it != slots.byName.end()) {
        _slot = it->second;
        return;
    }
    _slot = static_cast<std::uint32_t>(slots.names.size());
    slots.names.emplace_back(name);
    slots.byName.emplace(std::string(name), _slot);
}

const std::string& Material::Property::Name() const { return PropertySlots().names[_slot]; }

Material::Property Material::BaseColor()
{
    static const Property property("_BaseColor");
    return property;
}

Material::Property Material::MainTex()
{
    static const Property property("_MainTex");
    return property;
}

Material::Material(std::string shader, std::string name) : _name(std::move(name)), _id(++lastMaterialId)
{
    SetShader(shader);
}

Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(), _shader(other._shader), _shaderInfo(other._shaderInfo), _name(other._name),
      _id(++lastMaterialId), _values(other._values), _textures(other._textures)
{
}

void Material::SetShader(const std::string& shader)
{
    const auto& shaders = Shaders();
    const auto it = shaders.find(shader);
    if (it == shaders.end())
        throw std::invalid_argument("Unknown shader");
    _shader = shader;
    _shaderInfo = &it->second;
}

bool Material::HasProperty(Property property) const
{
    const auto& defaults = _shaderInfo->defaults;
    return property.Slot() < defaults.size() && defaults[property.Slot()].has_value();
}

void Material::SetVector(Property property, const glm::vec4& vector)
{
    if (_values.size() <= property.Slot())
        _values.resize(property.Slot() + 1);
    _values[property.Slot()] = {vector, true};
}

glm::vec4 Material::GetVector(Property property) const
{
    const std::uint32_t slot = property.Slot();
    if (slot < _values.size() && _values[slot].set)
        return _values[slot].value;
    if (slot < _shaderInfo->defaults.size() && _shaderInfo->defaults[slot])
        return *_shaderInfo->defaults[slot];
    return glm::vec4(0.0f);
}

void Material::SetTexture(Property property, std::shared_ptr<Texture> texture)
{
    if (_textures.size() <= property.Slot())
        _textures.resize(property.Slot() + 1);
    _textures[property.Slot()] = std::move(texture);
}

const std::shared_ptr<Texture>& Material::GetTexture(Property property) const
{
    return property.Slot() < _textures.size() ? _textures[property.Slot()] : noTexture;
}

bool Material::Transparent() const { return ShaderBlends(_shader) || Color().w < 0.999f; }

const std::vector<Material::PropertyInfo>& Material::ShaderProperties(const std::string& shader)
{
    static const std::vector<PropertyInfo> none;
    const auto& shaders = Shaders();
    if (auto it = shaders.find(shader); it != shaders.end())
        return it->second.properties;
    return none;
}

bool Material::ShaderExists(const std::string& shader) { return Shaders().contains(shader); }

bool Material::ShaderBlends(const std::string& shader) { return shader == SpriteShader; }
