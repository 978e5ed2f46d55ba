/*
 * Enabling the component sends a score request, and its answer is passed to a getScores, whose
 * text then shows the board. Separately, each late update counts the lines of that text and sizes
 * the scrolled rect from them, so the two paths meet only in the text. An answer is checked
 * against the request counter before it changes anything.
 */
#include "services/online/leaderboard_screen.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/leaderboard/leaderboard_service.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/online/get_scores.h"

namespace sf {

void LeaderboardScreen::describe(ClassBuilder<LeaderboardScreen>& c) {
    c.field("scores", &LeaderboardScreen::scores)
        .field("status", &LeaderboardScreen::status)
        .field("content", &LeaderboardScreen::content)
        .field("maxCount", &LeaderboardScreen::maxCount, {1, 1000})
        .field("lineHeight", &LeaderboardScreen::lineHeight, {1, 1000})
        .field("padding", &LeaderboardScreen::padding, {0, 1000});
}

void LeaderboardScreen::say(const std::string& line) {
    if (status) status->setText(line);
}

void LeaderboardScreen::onEnable() {
    auto* service = world().service<LeaderboardService>();
    if (!service) {
        say("THE LEADERBOARD IS NOT AVAILABLE");
        return;
    }
    say("LOADING...");
    // Counted up before the call, so an answer delivered from inside loadScores already matches.
    // If opening 1 answers after opening 2, asked is 1 and request_ is 2.
    const size_t asked = ++request_;
    service->loadScores(kTopRankedPlayers, maxCount,
                        [self = Ref<LeaderboardScreen>(this), asked](bool ok, Leaderboard board, std::string error) {
                            if (!self || self->request_ != asked) return;
                            if (!ok) {
                                self->say("THE LEADERBOARD IS NOT AVAILABLE\n" + error);
                                return;
                            }
                            self->say(board.scores.empty() ? "NO SCORES YET: PLAY A GAME!" : "");
                            getScores* shown = self->scores ? self->scores.get() : getScores::instance.get();
                            if (shown) shown->LoadUsersAndDisplay(board);
                        });
}

void LeaderboardScreen::lateUpdate() {
    getScores* shown = scores ? scores.get() : getScores::instance.get();
    if (!content || !shown || !shown->userNameText) return;
    const std::string& text = shown->userNameText->text();
    // Newlines separate lines, so "a\nb" has one newline and counts as 2.
    const size_t lines = text.empty() ? 0 : size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines == lines_) return;
    lines_ = lines;
    // With the default sizes, 3 lines give 3 * 56 + 40 = 208.
    content->sizeDelta.y = float(lines) * lineHeight + padding;
}

}  // namespace sf
