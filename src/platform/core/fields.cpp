/*
 * Turns JSON values from content into typed fields, checking type and range before a value is
 * stored. A problem goes to LoadCtx::fail, which throws, so code after a failed check may assume
 * the check held. Loaders of lists and records put a LoadCtx::Key on the path before going down,
 * so an error names the exact element. References and asset names also depend on what the context
 * offers: a dry run, a resolver, a content source.
 */
#include "platform/core/fields.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "platform/core/scene_loader.h"
#include "platform/core/entity.h"

namespace sf {

// Throws and never returns; wholeNumber relies on this and ends on the call without a return. An
// empty pointer is the document root and shows as "/".
void LoadCtx::fail(const std::string& msg) const {
    throw ContentError(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + msg);
}

// Escapes in one pass, so the ~ that an escape brings in is not escaped again: key "a/b~c" is
// appended as "/a~1b~0c".
static void appendPointer(std::string& p, std::string_view k) {
    p.push_back('/');
    for (char ch : k) {  // JSON-pointer escaping
        if (ch == '~') p += "~0";
        else if (ch == '/') p += "~1";
        else p.push_back(ch);
    }
}
LoadCtx::Key::Key(LoadCtx& ctx, std::string_view k) : c(ctx), len(ctx.pointer.size()) { appendPointer(c.pointer, k); }
LoadCtx::Key::Key(LoadCtx& ctx, size_t i) : c(ctx), len(ctx.pointer.size()) { appendPointer(c.pointer, std::to_string(i)); }

const char* jsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "true/false";
        case nlohmann::json::value_t::string: return "text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "a number";
    }
}

void FieldTraits<std::string>::load(const nlohmann::json& j, std::string& out, LoadCtx& c) {
    if (!j.is_string()) c.fail(std::string("expected text, got ") + jsonTypeName(j));
    const auto& text = j.get_ref<const std::string&>();
    if (text.size() > kMaxContentText)
        c.fail(fmt::format("text of {} bytes is longer than content text may be ({})", text.size(), kMaxContentText));
    out = text;
}

void FieldTraits<SharedText>::load(const nlohmann::json& j, SharedText& out, LoadCtx& c) {
    if (!j.is_string()) c.fail(std::string("expected text, got ") + jsonTypeName(j));
    const auto& text = j.get_ref<const std::string&>();
    if (text.size() > kMaxContentText)
        c.fail(fmt::format("text of {} bytes is longer than content text may be ({})", text.size(), kMaxContentText));
    out = internedText(text);
}

double finiteNumber(const nlohmann::json& j, LoadCtx& c, double limit) {
    if (!j.is_number()) c.fail(std::string("expected a number, got ") + jsonTypeName(j));
    double d = j.get<double>();
    // The negated test also rejects NaN, for which the comparison is false; d > limit would let it
    // through.
    if (!(std::fabs(d) <= limit)) c.fail(fmt::format("{} is out of range (at most {:g} either way)", d, limit));
    return d;
}

// The result is int64_t even for unsigned targets: 18446744073709551615 comes back as -1, and the
// caller's cast to uint64_t restores it.
int64_t wholeNumber(const nlohmann::json& j, LoadCtx& c, int64_t min, uint64_t max) {
    auto outOfRange = [&](const std::string& v) { c.fail(fmt::format("{} is out of range {}..{}", v, min, max)); };
    // Tested first because is_number_integer is true for unsigned values too, and reading one
    // above the int64_t maximum that way would turn it negative. min is not compared here, so it
    // must be zero or below.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > max) outOfRange(std::to_string(u));
        return int64_t(u);
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        // Only a positive i is cast for the max test; -1 as uint64_t would be the largest value
        // there is.
        if (i < min || (i > 0 && uint64_t(i) > max)) outOfRange(std::to_string(i));
        return i;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // 3.0 is accepted as 3. NaN fails here since it differs from itself, while infinity equals
        // its own floor and is left to the range test.
        if (d != std::floor(d)) c.fail("expected a whole number");
        // Compared as doubles before any cast: converting an unrepresentable one is undefined.
        if (!(d >= double(min) && d <= double(max)) || d >= 0x1p63) outOfRange(fmt::format("{:g}", d));
        return int64_t(d);
    }
    c.fail(std::string("expected a whole number, got ") + jsonTypeName(j));
}

void checkRange(double value, FieldRange range, LoadCtx& c) {
    if (!(value >= range.min && value <= range.max))
        c.fail(fmt::format("{} is out of range {}..{}", value, range.min, range.max));
}

static float num(const nlohmann::json& j, LoadCtx& c) {
    return float(finiteNumber(j, c, double(std::numeric_limits<float>::max())));
}

void FieldTraits<Vec2>::load(const nlohmann::json& j, Vec2& out, LoadCtx& c) {
    if (!j.is_array() || j.size() != 2) c.fail("expected [x, y]");
    float v[2];
    for (size_t i = 0; i < 2; ++i) {
        LoadCtx::Key k(c, i);
        v[i] = num(j[i], c);
    }
    out = {v[0], v[1]};
}

void FieldTraits<Vec3>::load(const nlohmann::json& j, Vec3& out, LoadCtx& c) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) c.fail("expected [x, y] or [x, y, z]");
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        LoadCtx::Key k(c, i);
        v[i] = num(j[i], c);
    }
    out = {v[0], v[1], v[2]};
}

void FieldTraits<Color>::load(const nlohmann::json& j, Color& out, LoadCtx& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads two digits starting at i: in "#ff8000", hex(1) is 15 * 16 + 15 = 255 and hex(3) is
        // 8 * 16 + 0 = 128. It does not check the length, so the size test below has to come
        // before the calls.
        auto hex = [&](size_t i) -> int {
            int v = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                      : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
                if (d < 0) c.fail("bad colour \"" + s + "\" (expected #rrggbb or #rrggbbaa)");
                v = v * 16 + d;
            }
            return v;
        };
        if (s.size() != 7 && s.size() != 9) c.fail("bad colour \"" + s + "\" (expected #rrggbb or #rrggbbaa)");
        if (s[0] != '#') c.fail("bad colour \"" + s + "\" (expected #rrggbb or #rrggbbaa)");
        out = Color::rgba8(uint8_t(hex(1)), uint8_t(hex(3)), uint8_t(hex(5)), s.size() == 9 ? uint8_t(hex(7)) : 255);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.fail("expected a colour: \"#rrggbb\" or [r, g, b, a]");
    // Alpha stays 1 with three entries. Components are not held to 0..1; finite floats outside it
    // pass too.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        LoadCtx::Key k(c, i);
        v[i] = num(j[i], c);
    }
    out = {v[0], v[1], v[2], v[3]};
}

// Walks the JSON keys, not the field table, so a field the object leaves out keeps the value it
// had. If two fields share a name, the later one is used.
void loadRecord(std::vector<FieldInfo>& fields, void* self, const nlohmann::json& j, LoadCtx& c, const char* typeName) {
    if (!j.is_object()) c.fail(std::string("expected an object, got ") + jsonTypeName(j));
    for (auto& [key, val] : j.items()) {
        const FieldInfo* f = nullptr;
        for (auto& fi : fields)
            if (fi.name == key) f = &fi;
        LoadCtx::Key k(c, key);
        if (!f) c.fail(fmt::format("unknown field \"{}\" of {}", key, typeName));
        f->load(self, val, c);
    }
}

Entity* loadEntityRef(const nlohmann::json& j, LoadCtx& c) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        c.fail("expected a reference {\"ref\": \"id\"} or null");
    const std::string& id = j["ref"].get_ref<const std::string&>();
    // A dry run checks just the part before the first slash: "door/Hinge" asks for "door", and an
    // id without a slash is asked for whole. It returns null even for a good reference, so a
    // component field's type check is not reached.
    if (c.dryRun) {
        std::string_view head = std::string_view(id).substr(0, id.find('/'));
        if (!c.knownId || !c.knownId(head)) c.fail("dangling reference \"" + id + "\": no entity with that id in this file");
        return nullptr;
    }
    Entity* e = c.resolve ? c.resolve(id) : nullptr;
    if (!e) c.fail("dangling reference \"" + id + "\"");
    return e;
}

void FieldTraits<Ref<Entity>>::load(const nlohmann::json& j, Ref<Entity>& out, LoadCtx& c) { out = loadEntityRef(j, c); }
void FieldTraits<Ref<Entity>>::remap(Ref<Entity>& r, const RemapCtx& m) { r = m.remap(r.get()); }

void visitComponents(Entity* e, const std::function<bool(Component*)>& f) {
    for (auto& c : e->components())
        if (!c->isDestroying() && f(c.get())) return;
}

// null clears the name. An empty name, or a context without content, skips the existence test and
// is stored as given.
void loadAssetName(const char* kind, const nlohmann::json& j, SharedText& out, LoadCtx& c) {
    if (j.is_null()) { out = {}; return; }
    if (!j.is_string()) c.fail(fmt::format("expected the name of a {}, got {}", kind, jsonTypeName(j)));
    const auto& name = j.get_ref<const std::string&>();
    if (c.content && !name.empty() && !c.content->assetExists(kind, name))
        c.fail(fmt::format("no {} named \"{}\"", kind, name));
    out = internedText(name);
}

void FieldTraits<TextResource>::load(const nlohmann::json& j, TextResource& o, LoadCtx& c) {
    if (j.is_null()) { o = {}; return; }
    if (!j.is_string()) c.fail(std::string("expected the name of a text resource, got ") + jsonTypeName(j));
    const std::string& name = j.get_ref<const std::string&>();
    // Without a content source only the name is kept, and whether it exists is not tested.
    if (!c.content) {
        o = {name, {}};
        return;
    }
    const TextResource* res = nullptr;
    try {
        res = c.content->resource(name);
    } catch (const ResourceError& e) {
        c.fail(e.what());
    }
    if (!res) c.fail("no text resource named \"" + name + "\"");
    o = *res;
}

// make runs on the first request for a type and name; later calls return the same pointer. If make
// throws, the entry stays empty and the next call tries again.
void* sharedAssetSlot(std::type_index type, const std::string& name, void* (*make)(), void (*destroy)(void*)) {
    struct Slot {
        void* p;
        void (*destroy)(void*);
        ~Slot() { destroy(p); }
    };
    static std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Slot>> slots;
    auto& s = slots[{type, name}];
    if (!s) s.reset(new Slot{make(), destroy});
    return s->p;
}

}  // namespace sf
