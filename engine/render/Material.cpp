#include "engine/render/Material.h"

#include <atomic>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace {
std::atomic<std::uint64_t> lastMaterialId{0};

using Type = Material::PropertyType;

const std::unordered_map<std::string, std::vector<Material::PropertyInfo>>& Shaders()
{
    static const std::unordered_map<std::string, std::vector<Material::PropertyInfo>> shaders = {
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
    return shaders;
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
    : std::enable_shared_from_this<Material>(), _shader(other._shader), _name(other._name), _id(++lastMaterialId), _values(other._values),
      _textures(other._textures)
{
}

void Material::SetShader(const std::string& shader)
{
    if (!ShaderExists(shader))
        throw std::invalid_argument("Unknown shader");
    _shader = shader;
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

const std::vector<Material::PropertyInfo>& Material::ShaderProperties(const std::string& shader)
{
    static const std::vector<PropertyInfo> none;
    const auto& shaders = Shaders();
    if (auto it = shaders.find(shader); it != shaders.end())
        return it->second;
    return none;
}

bool Material::ShaderExists(const std::string& shader) { return Shaders().contains(shader); }

bool Material::ShaderBlends(const std::string& shader) { return shader == SpriteShader; }
