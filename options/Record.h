#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "screens/Layout.h"

// One row of the ratings: "#rank", the player's nickname and score. A new row fades its texts in.
class Record : public Component {
public:
    static constexpr float Height = 120.0f;
    static constexpr float FadeDuration = 1.0f;

    // The row's tree: "Position" (in a column whose width the list sets), "NicknamePanel/Nickname", "Score".
    static Layout Describe(const std::string& name);

    void SetData(int position, const std::string& nickname, long long score);

    LayoutElement& PositionLayoutElement() const { return *_positionLayoutElement; }
    Text& Position() const { return *_position; }
    Text& Nickname() const { return *_nickname; }
    Text& Score() const { return *_score; }

    void Bind();

protected:
    void Start() override;

private:
    Ref<LayoutElement> _positionLayoutElement;
    Ref<Text> _position;
    Ref<Text> _nickname;
    Ref<Text> _score;
};
