#include "powers/DiceSide.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

TEST(DiceSide, CornersFollowHowTheFaceIsTurned)
{
    struct Case {
        const char* name;
        glm::vec3 outward;  // the face's side of the die before the turn
        glm::vec3 up;
        glm::quat turn;  // the die's turn
        const char* topLeft;
        const char* topRight;
        const char* bottomLeft;
        const char* bottomRight;
    };
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat aboutX = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    const glm::quat aboutZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    const Case cases[] = {
        {"top face at rest",
         {0, 1, 0},
         {0, 0, 1},
         none,
         "_TopLeftColor",
         "_TopRightColor",
         "_BottomLeftColor",
         "_BottomRightColor"},
        {"side face at rest",
         {-1, 0, 0},
         {0, 1, 0},
         none,
         "_TopLeftColor",
         "_TopRightColor",
         "_BottomLeftColor",
         "_BottomRightColor"},
        // The top face rolls to the front upside down: its own bottom right shows at the top left.
        {"upside down",
         {0, 1, 0},
         {0, 0, 1},
         aboutX,
         "_BottomRightColor",
         "_BottomLeftColor",
         "_TopRightColor",
         "_TopLeftColor"},
        // The top face rolls to the left side, its up pointing to the viewer's left.
        {"quarter turn",
         {0, 1, 0},
         {0, 0, 1},
         aboutZ,
         "_TopRightColor",
         "_BottomRightColor",
         "_TopLeftColor",
         "_BottomLeftColor"},
        // Not square to the world: the names stay as they were.
        {"tilted",
         {0, 0, -1},
         {0, 1, 0},
         tilted,
         "_TopLeftColor",
         "_TopRightColor",
         "_BottomLeftColor",
         "_BottomRightColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& die = GameObject::Create("Die");
        GameObject& face = GameObject::Create("Face", die);
        face.transform().SetLocalRotation(Transform::LookRotation(-c.outward, c.up));
        auto& side = face.AddComponent<DiceSide>();
        die.transform().SetRotation(c.turn);
        side.CalculateCorners();
        EXPECT_EQ(side.TopLeftCorner(), c.topLeft);
        EXPECT_EQ(side.TopRightCorner(), c.topRight);
        EXPECT_EQ(side.BottomLeftCorner(), c.bottomLeft);
        EXPECT_EQ(side.BottomRightCorner(), c.bottomRight);
    }
}
