/*
 * Keeps the shared list of enabled sprites current, adding on enable and erasing on disable.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

SpriteRenderer::SpriteRenderer(std::shared_ptr<Texture> sprite, glm::vec2 size) : _sprite(std::move(sprite)), _size(size)
{
}

void SpriteRenderer::OnEnable() { _enabled.push_back(this); }

void SpriteRenderer::OnDisable() { std::erase(_enabled, this); }
