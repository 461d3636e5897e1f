/*
 * Keeps two process-wide tables, one giving each property name a slot number and one holding the
 * shader definitions, and lets materials store their values in vectors indexed by slot. A material
 * points at its shader's resolved defaults, so a read tries its own value first and then the
 * default. Both tables only grow, which keeps slots, shader indices and the pointers into them
 * valid. They are built on first use and have no lock.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace {
std::atomic<std::uint64_t> lastMaterialId{0};

using Type = Material::PropertyType;

// vP0 to vP3 are base colour, emission, inversion and offset, the order in which Shaders() lists
// the properties; change both together. The texture's v is flipped, so the y offset is subtracted:
// 1 - (v + offset).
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

// Every property name ever resolved, by slot. Looked up by string_view, so a name costs no copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct Slots {
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> byName;
    // A deque, so the reference Name() returns survives later registrations.
    std::deque<std::string> names;
};
Slots& SlotRegistry()
{
    static Slots slots;
    return slots;
}
}

// What a definition becomes once its names are slots. bySlot reaches just as far as the highest
// slot the shader reads, so check its size before indexing.
struct Material::Defaults {
    std::vector<std::optional<glm::vec4>> bySlot;  // none for a property the shader does not read
    std::vector<SlotProperty> instance;            // the instance slots after "_BaseColor"
};

namespace {
struct ShaderTable {
    // Deques: definitions handed out by reference stay where they are while others are added.
    std::deque<Material::ShaderDefinition> definitions;
    std::deque<Material::Defaults> defaults;  // by index, like the definitions
    std::unordered_map<std::string, std::size_t> indices;
};

// Resolving registers any new names. For "Lit" the instance list comes out as "_Emission",
// "_Inversion", "_Offset": the first property is skipped by position and textures by type, yet
// both still get a bySlot entry, which is what HasProperty looks for.
Material::Defaults Resolve(const Material::ShaderDefinition& definition)
{
    Material::Defaults resolved;
    for (std::size_t i = 0; i < definition.properties.size(); ++i) {
        const Material::PropertyInfo& info = definition.properties[i];
        const Material::Property property(info.name);
        if (resolved.bySlot.size() <= property.Slot())
            resolved.bySlot.resize(property.Slot() + 1);
        resolved.bySlot[property.Slot()] = info.defaultValue;
        if (i > 0 && info.type != Material::PropertyType::Texture)
            resolved.instance.push_back({property, info.type});
    }
    return resolved;
}

ShaderTable& Shaders()
{
    static ShaderTable table = [] {
        ShaderTable made;
        const auto add = [&made](Material::ShaderDefinition definition) {
            // The index is the size before the push, and the defaults are resolved before the
            // definition is moved away. The three containers must grow together, since one index
            // serves them all.
            made.indices.emplace(definition.name, made.definitions.size());
            made.defaults.push_back(Resolve(definition));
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
        add({Material::UnlitShader,
             {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_MainTex", Type::Texture}},
             UnlitBody,
             false});
        add({Material::SpriteShader,
             {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_MainTex", Type::Texture}},
             UnlitBody,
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

// Gives GetTexture something to return by reference when a slot was never reached.
const std::shared_ptr<Texture> noTexture;
}

// Slots count up from 0 and are never released. Even a lookup with a misspelt name takes a new
// slot for good, and a write through it stretches that material's vectors to reach it.
Material::Property::Property(std::string_view name)
{
    Slots& slots = SlotRegistry();
    if (auto it = slots.byName.find(name); it != slots.byName.end()) {
        _slot = it->second;
        return;
    }
    _slot = static_cast<std::uint32_t>(slots.names.size());
    slots.names.emplace_back(name);
    slots.byName.emplace(std::string(name), _slot);
}

const std::string& Material::Property::Name() const { return SlotRegistry().names[_slot]; }

Material::Property Material::BaseColor()
{
    // Resolved on the first call and kept, so Color() does no name lookup afterwards.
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

// The base is default-constructed so that the copy doesn't share the source's ownership record.
// The fresh id tells the two apart; the textures themselves stay shared through their pointers.
Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(), _shader(other._shader), _shaderIndex(other._shaderIndex),
      _defaults(other._defaults), _name(other._name), _id(++lastMaterialId), _values(other._values),
      _textures(other._textures)
{
}

// An unknown name throws before anything is assigned, leaving the material as it was. Values set
// earlier survive the switch, and count again if the new shader reads the same names.
void Material::SetShader(const std::string& shader)
{
    const ShaderTable& table = Shaders();
    const auto it = table.indices.find(shader);
    if (it == table.indices.end())
        throw std::invalid_argument("Unknown shader");
    _shader = shader;
    _shaderIndex = it->second;
    // Stays valid while shaders are added, because the defaults sit in a deque that is only
    // appended to.
    _defaults = &table.defaults[it->second];
}

bool Material::HasProperty(Property property) const
{
    const auto& defaults = _defaults->bySlot;
    return property.Slot() < defaults.size() && defaults[property.Slot()].has_value();
}

void Material::SetVector(Property property, const glm::vec4& vector)
{
    // Slots skipped by the growth stay marked as unset, so reading them still gives the shader's
    // default. Writing slot 5 first makes six entries, of which 0 to 4 are unset.
    if (_values.size() <= property.Slot())
        _values.resize(property.Slot() + 1);
    _values[property.Slot()] = {vector, true};
}

// The material's own value wins, then the shader's default, then zero. The set flag lets an
// explicit zero override a default such as white.
glm::vec4 Material::GetVector(Property property) const
{
    const std::uint32_t slot = property.Slot();
    if (slot < _values.size() && _values[slot].set)
        return _values[slot].value;
    if (slot < _defaults->bySlot.size() && _defaults->bySlot[slot])
        return *_defaults->bySlot[slot];
    return glm::vec4(0.0f);
}

void Material::SetTexture(Property property, std::shared_ptr<Texture> texture)
{
    if (_textures.size() <= property.Slot())
        _textures.resize(property.Slot() + 1);
    _textures[property.Slot()] = std::move(texture);
}

// The reference may point into the vector, so a later SetTexture that grows it leaves the
// reference dangling; copy the pointer to keep it.
const std::shared_ptr<Texture>& Material::GetTexture(Property property) const
{
    return property.Slot() < _textures.size() ? _textures[property.Slot()] : noTexture;
}

// The margin treats an alpha a rounding error below 1 as opaque: 0.9995 is, 0.99 is not.
bool Material::Transparent() const { return ShaderBlends(_shader) || Color().w < 0.999f; }

// Every check comes before the first change to the table, so a rejected definition leaves nothing
// behind.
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
    // "_BaseColor" counts towards the limit, leaving room for eight further colours, vectors or
    // floats; textures are free.
    if (SlotsOf(definition.properties) > MaxPropertySlots)
        throw std::invalid_argument("A shader reads at most 9 values");
    const std::size_t index = table.definitions.size();
    table.indices.emplace(definition.name, index);
    table.defaults.push_back(Resolve(definition));
    table.definitions.push_back(std::move(definition));
    return index;
}

std::size_t Material::ShaderCount() { return Shaders().definitions.size(); }

// An index out of range throws std::out_of_range, here and in the two functions below.
const Material::ShaderDefinition& Material::ShaderAt(std::size_t index) { return Shaders().definitions.at(index); }

int Material::PropertySlots(std::size_t index) { return SlotsOf(ShaderAt(index).properties); }

const std::vector<Material::SlotProperty>& Material::InstanceProperties(std::size_t index)
{
    return Shaders().defaults.at(index).instance;
}

const std::vector<Material::PropertyInfo>& Material::ShaderProperties(const std::string& shader)
{
    static const std::vector<PropertyInfo> none;
    const ShaderTable& table = Shaders();
    if (auto it = table.indices.find(shader); it != table.indices.end())
        return table.definitions[it->second].properties;
    // An unknown shader gives an empty list where SetShader would throw; ShaderBlends likewise
    // answers false.
    return none;
}

bool Material::ShaderExists(const std::string& shader) { return Shaders().indices.contains(shader); }

bool Material::ShaderBlends(const std::string& shader)
{
    const ShaderTable& table = Shaders();
    const auto it = table.indices.find(shader);
    return it != table.indices.end() && table.definitions[it->second].blends;
}
