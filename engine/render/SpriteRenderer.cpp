/*
 * Tracks the current engine's enabled sprites in one list: OnEnable appends the component and
 * OnDisable erases it, so the rest keep their enabling order.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/Engine.h"

SpriteRenderer::SpriteRenderer(std::shared_ptr<Texture> sprite, glm::vec2 size)
    : _sprite(std::move(sprite)), _size(size)
{
}

std::vector<SpriteRenderer*>& SpriteRenderer::EnabledList()
{
    struct List {
        std::vector<SpriteRenderer*> enabled;
    };
    return Engine::State<List>().enabled;
}

void SpriteRenderer::OnEnable() { EnabledList().push_back(this); }

void SpriteRenderer::OnDisable() { std::erase(EnabledList(), this); }
