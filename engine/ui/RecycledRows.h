#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GameObject;
class RectTransform;
class ScrollList;

// The rows of a long list as a small pool under a ScrollList's content: only the rows the viewport can
// show (and one more) exist, each placed where its row lies, and scrolling hands a row that left the
// view the data of one that comes in. The content is as tall as all the rows, so the list scrolls as if
// every row were there; a list of a hundred thousand rows costs what a screenful costs.
//
// How to use: add it to the ScrollList's object, `Setup` with the row pitch, a maker of one pooled row
// under the content and a binder that shows row `index` on a pooled row; then `SetCount`.
class RecycledRows : public Component {
public:
    using Make = std::function<GameObject&(GameObject& content)>;
    using Bind = std::function<void(GameObject& row, int index)>;

    void Setup(ScrollList& list, float pitch, Make make, Bind bind);
    // How many rows the list has; every pooled row is bound again.
    void SetCount(int count);
    int Count() const { return _count; }
    float Pitch() const { return _pitch; }

    // The pooled rows now showing data, with the index each shows, top first.
    std::vector<std::pair<int, GameObject*>> Shown() const;
    // The pool, shown or not.
    std::vector<GameObject*> Pool() const;

    // Places and binds the rows for the current scroll and viewport; runs on every late step in which
    // either changed, and at once after Setup and SetCount.
    void Refresh(bool rebindAll = false);

protected:
    void LateUpdate() override;

private:
    struct Slot {
        Ref<GameObject> row;
        int index = -1;  // the row it shows, -1 when hidden
    };

    Ref<ScrollList> _list;
    float _pitch = 1.0f;
    Make _make;
    Bind _bind;
    int _count = 0;
    std::vector<Slot> _slots;
    float _seenScroll = -1.0f;
    float _seenViewport = -1.0f;
};
