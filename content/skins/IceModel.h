#pragma once

class GameObject;

// The ice skin: a pale blue block of ice with frosted edges and a white snowflake on top.
class IceModel {
public:
    static void Build(GameObject& root);
};
