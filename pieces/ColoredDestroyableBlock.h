#pragma once
#include <glm/glm.hpp>

#include "pieces/DestroyableBlock.h"

class PieceTemplates;

// A destroyable block drawn by the block shader: a coloured point wanders around the block's centre
// and an edge highlight outlines it.
class ColoredDestroyableBlock : public DestroyableBlock {
public:
    const glm::vec4& PointColor() const { return _pointColor; }
    float EdgeVisibility() const { return _edgeVisibility; }
    const glm::vec3& ColorVector() const { return _colorVector; }

protected:
    // The start step: write the shader values once, draw a first offset and start turning it.
    void Start() override;
    void Update() override;
    void WriteShaderValues();

private:
    friend class PieceTemplates;

    Routine ColorRotationRoutine();
    glm::vec3 RandomVector() const;

    glm::vec4 _pointColor{1.0f};
    float _pointRadius = 2.0f;
    float _pointDistance = 1.0f;
    glm::vec3 _colorVector{0.0f, 1.0f, 0.0f};
    float _colorVectorRotationSpeed = 90.0f;  // degrees per second
    glm::vec3 _edgeVector{1.0f};
    float _edgeVisibility = 0.5f;
};
