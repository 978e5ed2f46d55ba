#pragma once
// The running score, the stored hi-score and coins, the HUD counters, double score, and an extra
// life every 64,000 points.
#include <cstdint>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class Text;
class AudioSource;

}  // namespace sf

namespace sf::game {

class GameManager;

class scoreManager : public Component {
    SF_COMPONENT(scoreManager)
public:
    static inline Ref<scoreManager> current;  // the last one created

    Ref<GameManager> gm;
    Ref<Text> scoreText;
    Ref<Text> coinScoreText;
    Ref<Text> hiScoreText;
    int scoreCount = 0;
    int score = 0;
    bool TimesTwo = false;
    int coinScoreCount = 0;
    int64_t hiScoreCount = 0;
    int levelCount = 0;
    int counter = 0;
    Ref<AudioSource> source;
    int extraLifeRewardScore = 32000;

    static void describe(ClassBuilder<scoreManager>& c);

    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    void onApplicationQuit() override;

    void prep();
    void updateScore(int pointsTogive);
    // Every change of the count goes through here, so the hi-score is never below the score.
    void keepHiScoreUp();
    void coinUpdateScore(int value);
};

}  // namespace sf::game
