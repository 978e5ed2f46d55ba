/*
 * Records each load, show and conceal in plain lists and delivers answers through short-lived
 * threads. Load records are never removed, so the same load can be answered twice and requests can
 * be counted afterwards.
 */
#include "platform/ads/scripted_ad_provider.h"

#include <algorithm>
#include <thread>

namespace sf {

// The caller blocks in join, so `f` outlives the thread that uses it.
void ScriptedAdProvider::offThread(const std::function<void()>& f) { std::thread(f).join(); }

void ScriptedAdProvider::initialize(std::function<void()> done) {
    if (initializes) offThread(done);
}

void ScriptedAdProvider::startLoad(AdId id, AdFormat format, std::uint64_t serial) {
    loads_.push_back({id, format, serial});
    if (loads != Answer::Never) answerLoad(id, loads == Answer::Succeed);
}

void ScriptedAdProvider::answerLoad(AdId id, bool ok) {
    // Searches from the newest: with serials 1 and 2 recorded for one ad, 2 is answered.
    auto it = std::find_if(loads_.rbegin(), loads_.rend(), [id](const Pending& p) { return p.id == id; });
    if (it == loads_.rend()) return;
    const std::uint64_t serial = it->serial;
    offThread([this, id, serial, ok] { finishLoad(id, serial, ok, ok ? "" : failure); });
}

void ScriptedAdProvider::raise(AdId id, AdEvent e) {
    offThread([this, id, e] { emit(id, e); });
}

AdId ScriptedAdProvider::newest(AdFormat format) const {
    auto all = ids(format);
    return all.empty() ? 0 : all.back();
}

int ScriptedAdProvider::loadsOf(AdFormat format) const {
    return int(std::count_if(loads_.begin(), loads_.end(), [format](const Pending& p) { return p.format == format; }));
}

void ScriptedAdProvider::present(AdId id, const Ad& ad) {
    shows_.push_back(id);
    // Only Opening follows by itself; reward and Closed events must come through raise().
    if (isFullScreen(ad.format)) raise(id, AdEvent::Opening);
}

void ScriptedAdProvider::conceal(AdId id) { concealed_.push_back(id); }

void ScriptedAdProvider::refuseShow(AdId id, const std::string& error) {
    AdEvent e;
    e.kind = AdEvent::FailedToShow;
    e.error = error;
    raise(id, e);
}

}  // namespace sf
