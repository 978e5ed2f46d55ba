#pragma once
// An ad network that does what a test tells it: loads succeed, fail or never answer, and any
// event can be raised at any moment, twice, or for an ad that is gone. Every answer comes from a
// thread of its own (joined before the call returns), as a real network's callbacks would.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ads_service.h"

namespace sf {

class ScriptedAdProvider : public AdsService {
public:
    enum class Answer { Succeed, Fail, Never };
    explicit ScriptedAdProvider(AdSettings settings = {}) : AdsService(std::move(settings)) {}

    Answer loads = Answer::Never;     // how every later load answers by itself
    bool initializes = true;          // false: initialize() never reports completion
    std::string failure = "No fill.";

    void initialize(std::function<void()> done) override;
    // Answers the pending load of `id` as if the network just did; again for an answered load
    // (a network that calls back twice).
    void answerLoad(AdId id, bool ok);
    void raise(AdId id, AdEvent e);
    void raise(AdId id, AdEvent::Kind kind) { raise(id, AdEvent::of(kind)); }

    AdId newest(AdFormat format) const;  // 0 when none
    int loadsOf(AdFormat format) const;  // loads asked for ads of that format
    const std::vector<AdId>& shows() const { return shows_; }
    const std::vector<AdId>& concealed() const { return concealed_; }

protected:
    void startLoad(AdId id, AdFormat format, std::uint64_t serial) override;
    void present(AdId id, const Ad& ad) override;
    void conceal(AdId id) override;
    void refuseShow(AdId id, const std::string& error) override;

private:
    static void offThread(const std::function<void()>& f);
    struct Pending {
        AdId id;
        AdFormat format;
        std::uint64_t serial;
    };
    std::vector<Pending> loads_;
    std::vector<AdId> shows_, concealed_;
};

}  // namespace sf
