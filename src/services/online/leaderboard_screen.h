#pragma once
// The menu's leaderboard window: each time it opens it loads the top scores through the
// leaderboard service and hands them to its getScores, and keeps the scrolled text's rect as
// tall as the block it shows.
#include "platform/core/component.h"

namespace sf {

class RectTransform;
class Text;
class getScores;

class LeaderboardScreen : public Component {
    SF_COMPONENT(LeaderboardScreen)
public:
    Ref<getScores> scores;        // none: getScores.instance
    Ref<Text> status;             // "LOADING...", or why the board is not there
    Ref<RectTransform> content;   // the scrolled rect holding the block
    int maxCount = 50;
    float lineHeight = 56;        // reference pixels per line of the block
    float padding = 40;
    static void describe(ClassBuilder<LeaderboardScreen>& c);

    void onEnable() override;
    void lateUpdate() override;

private:
    void say(const std::string& line);
    size_t request_ = 0;  // counts the openings, so an answer to an earlier one is dropped
    size_t lines_ = 0;
};

}  // namespace sf
