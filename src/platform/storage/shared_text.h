#pragma once
// Immutable text held by reference: a copy costs no allocation, so content text read once is
// shared by every instance built from it instead of copied into each.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace sf {

class SharedText {
public:
    SharedText() = default;
    SharedText(std::string s) : p_(s.empty() ? nullptr : std::make_shared<const std::string>(std::move(s))) {}
    SharedText(const char* s) : SharedText(std::string(s)) {}

    const std::string& str() const { return p_ ? *p_ : empty_(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    char operator[](size_t i) const { return str()[i]; }
    size_t find(std::string_view s, size_t from = 0) const { return str().find(s, from); }
    size_t find(char c, size_t from = 0) const { return str().find(c, from); }
    size_t rfind(std::string_view s, size_t from = std::string::npos) const { return str().rfind(s, from); }
    size_t rfind(char c, size_t from = std::string::npos) const { return str().rfind(c, from); }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    // One overload per kind of text, so that no comparison has two equally good conversions.
    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    // Ordered as their texts, so a map keyed by shared text is searched with any text.
    friend bool operator<(const SharedText& a, const SharedText& b) { return a.str() < b.str(); }
    friend bool operator<(const SharedText& a, std::string_view b) { return std::string_view(a.str()) < b; }
    friend bool operator<(std::string_view a, const SharedText& b) { return a < std::string_view(b.str()); }
    friend bool operator<(const SharedText& a, const std::string& b) { return a.str() < b; }
    friend bool operator<(const std::string& a, const SharedText& b) { return a < b.str(); }
    friend std::ostream& operator<<(std::ostream& os, const SharedText& t) { return os << t.str(); }
    friend std::string operator+(const SharedText& a, std::string_view b) { return std::string(a.str()).append(b); }
    friend std::string operator+(const SharedText& a, const char* b) { return std::string(a.str()).append(b); }
    friend std::string operator+(const SharedText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(std::string_view a, const SharedText& b) { return std::string(a).append(b.str()); }
    friend std::string operator+(const char* a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const std::string& a, const SharedText& b) { return a + b.str(); }

private:
    static const std::string& empty_() {
        static const std::string e;
        return e;
    }
    std::shared_ptr<const std::string> p_;
};

// The one shared copy of a text for the whole run, made the first time it is asked for: content
// names and labels that every instance of a template reads cost no allocation after the first.
// Safe from any thread.
SharedText internedText(std::string_view s);

}  // namespace sf
