#pragma once
#include <functional>
#include <string>

class GameObject;
class Transform;

// A prefab: a named builder that fills a fresh object with its children and components. A template
// keeps its identity (compare addresses), and every object made from it remembers which one it was.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    enum class Root { Plain, Rect };

    Template(std::string name, Builder builder, Root root = Root::Plain)
        : _name(std::move(name)), _builder(std::move(builder)), _root(root)
    {
    }
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Name() const { return _name; }

    // A fresh copy under the parent (the active scene's roots when null), at the origin with no rotation.
    // The components' Awake calls run once the whole tree is built.
    GameObject& Instantiate(Transform* parent = nullptr) const;

private:
    std::string _name;
    Builder _builder;
    Root _root;
};
