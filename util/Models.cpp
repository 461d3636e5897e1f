#include "util/Models.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

GameObject& Models::AddModel(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                             std::shared_ptr<Material> material, const glm::vec3& localPosition)
{
    GameObject& model = GameObject::Create(name, parent);
    model.transform().SetLocalPosition(localPosition);
    model.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return model;
}
