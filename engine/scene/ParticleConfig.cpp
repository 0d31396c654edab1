/*
 * Turns a particle effect's XML property list into a checked ParticleConfig, and keeps parsed
 * configs for reuse. The text is first reduced to a map from key to value node, then a visitor
 * walks the fixed field list and pulls each field out of that map. Range checks, the particle cap
 * and the embedded picture's decoding follow, and valid is set last. A fatal problem logs one line
 * and yields a default config; an unusable embedded picture costs only the picture. The cached
 * route shares one config among names that resolve to the same location.
 */
#include "engine/scene/ParticleConfig.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberReader.h"

namespace engine {
namespace {

// The designer's files with embedded pictures are tens of kilobytes; anything near this is hostile.
constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

// One list of every honoured key and the field it fills, shared by the parser and
// honouredParticleKeys(), so the two cannot drift apart.
template <class Visit>
void visitColor(Visit& visit, const std::string& prefix, ParticleColor& color) {
    // The prefix comes first, so startColor yields startColorRed, startColorGreen and so on.
    // Values are stored as read, without clamping to 0..1; the emitter clamps the colours it draws
    // from them.
    visit(prefix + "Red", color.r);
    visit(prefix + "Green", color.g);
    visit(prefix + "Blue", color.b);
    visit(prefix + "Alpha", color.a);
}

// The visitor is called with the key and a reference to its field, so it must accept float, int,
// ParticleEmitterType and std::string fields. The order matters twice: honouredParticleKeys()
// returns it, and when a file has several bad values the one visited first here is reported,
// wherever it stands in the file. A key missing from this list is ignored without a message.
template <class Visit>
void visitFields(ParticleConfig& c, Visit& visit) {
    visit("emitterType", c.emitterType);
    visit("maxParticles", c.maxParticles);
    visit("duration", c.duration);
    visit("particleLifespan", c.particleLifespan);
    visit("particleLifespanVariance", c.particleLifespanVariance);
    visit("angle", c.angle);
    visit("angleVariance", c.angleVariance);
    visit("speed", c.speed);
    visit("speedVariance", c.speedVariance);
    visit("sourcePositionVariancex", c.sourcePositionVariancex);
    visit("sourcePositionVariancey", c.sourcePositionVariancey);
    visit("gravityx", c.gravityx);
    visit("gravityy", c.gravityy);
    visit("radialAcceleration", c.radialAcceleration);
    visit("radialAccelVariance", c.radialAccelVariance);
    visit("tangentialAcceleration", c.tangentialAcceleration);
    visit("tangentialAccelVariance", c.tangentialAccelVariance);
    visit("maxRadius", c.maxRadius);
    visit("maxRadiusVariance", c.maxRadiusVariance);
    visit("minRadius", c.minRadius);
    visit("rotatePerSecond", c.rotatePerSecond);
    visit("rotatePerSecondVariance", c.rotatePerSecondVariance);
    visit("startParticleSize", c.startParticleSize);
    visit("startParticleSizeVariance", c.startParticleSizeVariance);
    visit("finishParticleSize", c.finishParticleSize);
    visit("finishParticleSizeVariance", c.finishParticleSizeVariance);
    visit("rotationStart", c.rotationStart);
    visit("rotationStartVariance", c.rotationStartVariance);
    visit("rotationEnd", c.rotationEnd);
    visit("rotationEndVariance", c.rotationEndVariance);
    visitColor(visit, "startColor", c.startColor);
    visitColor(visit, "startColorVariance", c.startColorVariance);
    visitColor(visit, "finishColor", c.finishColor);
    visitColor(visit, "finishColorVariance", c.finishColorVariance);
    visit("blendFuncSource", c.blendFuncSource);
    visit("blendFuncDestination", c.blendFuncDestination);
    visit("textureFileName", c.textureFileName);
    visit("textureImageData", c.textureImageData);
}

// The result points into the caller's text, which must outlive it. Text of nothing but whitespace
// gives an empty view.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one finite number: " +1.5 " gives 1.5, while "12px", an empty
// text or an infinity gives nullopt. The callers rely on finiteness, since neither the range check
// nor the rounding to int tests for NaN.
std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = readNumber(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Fills fields from the collected key/value nodes; stops at the first value it cannot use.
class FieldReader {
public:
    // Only a reference is kept, so the map, and the document its nodes belong to, must outlive the
    // reader.
    explicit FieldReader(const std::unordered_map<std::string, pugi::xml_node>& values) : values_(values) {}

    // Empty as long as nothing has failed. It has to be checked after the visit, because the visit
    // itself does not report failure.
    const std::string& problem() const { return problem_; }

    // A field is written only when a usable number was found, so an absent key leaves the default
    // in place.
    void operator()(const std::string& key, float& field) {
        if (const auto v = number(key)) {
            // A finite double such as 1e300 does not fit a float, and converting it would be
            // undefined, so the range is tested before the cast.
            if (std::fabs(*v) > FLT_MAX)
                fail("key '" + key + "' is out of range");
            else
                field = static_cast<float>(*v);
        }
    }
    void operator()(const std::string& key, int& field) {
        if (const auto v = number(key)) field = toInt(*v);
    }
    // The number is rounded before it is compared, so 0.4 selects Gravity and 2 is refused rather
    // than falling back to a default.
    void operator()(const std::string& key, ParticleEmitterType& field) {
        const auto v = number(key);
        if (!v) return;
        const int type = toInt(*v);
        if (type == 0)
            field = ParticleEmitterType::Gravity;
        else if (type == 1)
            field = ParticleEmitterType::Radial;
        else
            fail("emitterType " + std::to_string(type) + " is neither 0 (gravity) nor 1 (radial)");
    }
    // Text is taken untrimmed and undecoded. An empty <string/> overwrites the field with an empty
    // string, unlike an absent key, which leaves it alone. A numeric element is refused here,
    // though number() does accept a <string>.
    void operator()(const std::string& key, std::string& field) {
        const pugi::xml_node node = find(key);
        if (!node) return;
        const std::string_view kind = node.name();
        if (kind == "string" || kind == "data")
            field = node.child_value();
        else
            fail("key '" + key + "' holds <" + std::string(kind) + ">, not a <string>");
    }

    // The raw value behind maxParticles, so a cap can be reported with what the file asked for.
    std::optional<double> rawNumber(const std::string& key) { return find(key) ? number(key) : std::nullopt; }

private:
    // Once a problem is recorded each lookup comes back as a null node, which the callers treat as
    // an absent key. That is how the first failure ends the work while visitFields() still runs
    // through its whole list.
    pugi::xml_node find(const std::string& key) const {
        if (!problem_.empty()) return {};
        const auto it = values_.find(key);
        return it == values_.end() ? pugi::xml_node() : it->second;
    }

    // Returns nullopt both for an absent key and for a bad value; only problem_ tells them apart.
    std::optional<double> number(const std::string& key) {
        const pugi::xml_node node = find(key);
        if (!node) return std::nullopt;
        const std::string_view kind = node.name();
        // Property lists write booleans as empty elements, so the value lies in the element's name
        // and there is no text to parse.
        if (kind == "true") return 1.0;
        if (kind == "false") return 0.0;
        if (kind != "real" && kind != "integer" && kind != "string") {
            fail("key '" + key + "' holds <" + std::string(kind) + ">, not a number");
            return std::nullopt;
        }
        const auto v = parseNumber(node.child_value());
        if (!v) fail("key '" + key + "' has a bad number '" + std::string(trim(node.child_value())) + "'");
        return v;
    }

    // Rounds to nearest, halves away from zero, so 99.5 becomes 100. Clamping first keeps the
    // result within int: 1e12 becomes INT_MAX, which the cap on maxParticles then brings down.
    static int toInt(double v) {
        return static_cast<int>(std::lround(std::clamp(v, double(INT_MIN), double(INT_MAX))));
    }

    // Keeps the first problem only, so a later one cannot hide the cause.
    void fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
    }

    const std::unordered_map<std::string, pugi::xml_node>& values_;
    std::string problem_;
};

// ---- embedded texture: base64 here; its gzip or zlib wrapping is the picture module's ---------

int base64Value(unsigned char ch) {
    // Maps a character to its six-bit value, for example 'b' to 27. The padding sign also gives
    // -1, so decodeBase64() has to deal with it before calling here.
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
}

// Whitespace is skipped (property lists wrap long data); padding is optional but must be last.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out, std::string& problem) {
    out.clear();
    // An upper bound on the decoded size, including a tail of two or three characters, so the loop
    // does not reallocate.
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int count = 0, padding = 0;
    for (const char raw : text) {
        const auto ch = static_cast<unsigned char>(raw);
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        if (ch == '=') {
            ++padding;
            continue;
        }
        // Any base64 character after a padding sign is an error, which also rules out several
        // padded texts joined together.
        const int v = base64Value(ch);
        if (v < 0 || padding > 0) {
            problem =
                v < 0 ? "base64 text holds a character that is not base64" : "base64 padding in the middle";
            return false;
        }
        // Four characters of six bits make 24 bits, or three bytes. "TWFu" has the values 19, 22,
        // 5 and 46, which pack to 0x4D616E and come out as 0x4D, 0x61, 0x6E.
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single leftover character carries six bits, too few for a byte. Padding, where present,
    // must fill the last group to exactly four, so "TQ==" and "TQ" pass but "TQ=" does not.
    if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) {
        problem = "base64 text is cut short";
        return false;
    }
    // Two characters hold 12 bits, of which the top eight are the byte: "TQ" packs to 1232, and
    // 1232 >> 4 is 77. Three characters hold 18 bits, giving two bytes and two spare bits that are
    // dropped.
    if (count == 2) out.push_back(static_cast<unsigned char>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return true;
}

// The embedded image as the file stores it: base64 decoded, still wrapped if it was.
bool decodeTexture(std::string_view base64, std::vector<unsigned char>& out, std::string& problem) {
    if (!decodeBase64(base64, out, problem)) return false;
    if (out.size() > ParticleConfig::kMaxTextureBytes) {
        problem = "the picture is larger than " +
                  std::to_string(ParticleConfig::kMaxTextureBytes / (1024 * 1024)) + " MiB";
        return false;
    }
    return true;
}

// The returned default has valid == false and maxParticles 0. Callers return it directly, so no
// half-filled config gets out.
ParticleConfig failed(const std::string& name, const std::string& problem) {
    logError("particle file '%s': %s", name.c_str(), problem.c_str());
    return {};
}

}  // namespace

// The variance is applied in both directions, so its sign does not matter. Adding as doubles keeps
// two very large floats from overflowing to infinity.
double ParticleConfig::longestLife() const {
    return double(particleLifespan) + std::fabs(double(particleLifespanVariance));
}

ParticleConfig parseParticleConfig(std::string_view xmlText, const std::string& nameForLog) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return failed(nameForLog, std::string("malformed XML (") + parsed.description() + " at byte " +
                                      std::to_string(parsed.offset) + ")");
    }
    // A bare <dict> root is accepted as well as one inside <plist>. An empty <plist> gives a null
    // node, whose name is empty, so the test for <dict> refuses it too.
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) == "plist")
        root = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (std::string_view(root.name()) != "dict") return failed(nameForLog, "the root is not a <dict>");

    std::unordered_map<std::string, pugi::xml_node> values;
    // Keys and values are siblings, paired by position alone. Each pass takes one key and the
    // element after it, skipping text and other non-element nodes between them.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string_view(n.name()) != "key") {
            return failed(nameForLog, "<" + std::string(n.name()) + "> has no <key> before it");
        }
        pugi::xml_node value = n.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // A second <key> directly after the first means the value was left out; taking it as the
        // value would shift each pair after it.
        if (!value || std::string_view(value.name()) == "key") {
            return failed(nameForLog, "key '" + std::string(n.child_value()) + "' has no value");
        }
        // A repeated key keeps its last value.
        values[n.child_value()] = value;
        // Moves onto the value so that the loop's own step goes on to the next key.
        n = value;
    }

    ParticleConfig config;
    FieldReader reader(values);
    visitFields(config, reader);
    // Read again as a double, because config.maxParticles has already been rounded and clamped to
    // int. For 1e12 the log then shows the number the file asked for.
    const auto requestedMax = reader.rawNumber("maxParticles");
    if (!reader.problem().empty()) return failed(nameForLog, reader.problem());

    if (config.maxParticles < 0) return failed(nameForLog, "maxParticles is negative");
    if (requestedMax && *requestedMax > ParticleConfig::kMaxParticlesLimit) {
        logError("particle file '%s': maxParticles %.0f capped at %d", nameForLog.c_str(), *requestedMax,
                 ParticleConfig::kMaxParticlesLimit);
        config.maxParticles = ParticleConfig::kMaxParticlesLimit;
    }

    // A config with no particles is accepted whatever its lifespan, since it emits nothing.
    if (config.maxParticles > 0) {
        // A short base lifespan can be rescued by its variance: 0.03 with variance 0.02 reaches
        // 0.05 and passes the 0.04 limit, while 0.03 with 0.005 is refused.
        if (!config.particlesLive()) {
            char problem[160];
            std::snprintf(problem, sizeof problem,
                          "particleLifespan %g with variance %g lets no particle live longer than %g s",
                          double(config.particleLifespan), double(config.particleLifespanVariance),
                          double(ParticleConfig::kMinLifespan));
            return failed(nameForLog, problem);
        }
        // rateLifespan() returns the field itself unless it was raised, so the exact float
        // comparison is reliable. With lifespan 0.03 and maxParticles 100, births run at 100 /
        // 0.04 = 2500 per second. This is only reported; the config stays usable.
        if (config.rateLifespan() != config.particleLifespan) {
            logError(
                "particle file '%s': particleLifespan %g is below %g s; particles are born at maxParticles / "
                "%g s",
                nameForLog.c_str(), double(config.particleLifespan), double(ParticleConfig::kMinLifespan),
                double(ParticleConfig::kMinLifespan));
        }
    }

    // Whitespace alone counts as no picture. When decoding fails, textureBytes stays null and the
    // config remains valid, with textureFileName still available.
    if (!trim(config.textureImageData).empty()) {
        std::string problem;
        std::vector<unsigned char> bytes;
        if (decodeTexture(config.textureImageData, bytes, problem))
            config.textureBytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
        else
            logError("particle file '%s': textureImageData dropped, %s", nameForLog.c_str(), problem.c_str());
    }
    config.texture = PictureName(config.textureFileName);
    // nameForLog is more than a label here: it forms the picture's key, so two sources parsed
    // under one name get equal keys.
    if (config.textureBytes) config.embeddedTexture = PictureName("embedded texture of " + nameForLog);
    config.valid = true;
    return config;
}

namespace {

// The config read from `location`, or a failed one with its line logged.
ParticleConfig readParticleConfig(const std::string& name, const std::string& location) {
    if (location.empty()) return failed(name, "not found");
    // Told from the size alone where the source knows it, so a hostile file is not read at all.
    if (assets::source().sizeOf(location) > static_cast<std::int64_t>(kMaxFileBytes))
        return failed(name, "is larger than 64 MiB");
    std::vector<unsigned char> bytes;
    bool truncated = false;
    if (!assets::source().read(location, bytes, kMaxFileBytes, &truncated))
        return failed(name, "cannot be read");
    // Without this check a cut-off file would be reported as malformed XML instead of too large.
    if (truncated) return failed(name, "is larger than 64 MiB");
    return parseParticleConfig(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               name);
}

// Both maps hold pointers to the same configs; several names may lead to one location. Failed
// configs are kept too, so a broken file is not parsed again at each use.
struct ConfigCache {
    std::uint64_t generation = 0;
    std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> byName;
    std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> byLocation;
};

}  // namespace

// Goes past the cache in both directions: it neither reads nor fills it.
ParticleConfig loadParticleConfig(const std::string& name) {
    return readParticleConfig(name, assets::source().locate(name));
}

std::shared_ptr<const ParticleConfig> sharedParticleConfig(const std::string& name) {
    static ConfigCache cache;
    // A new generation may resolve the same name to another file, so both maps must be emptied
    // together. Configs already handed out live on through their shared pointers.
    if (cache.generation != assets::generation()) {
        cache.byName.clear();
        cache.byLocation.clear();
        cache.generation = assets::generation();
    }
    if (auto it = cache.byName.find(name); it != cache.byName.end()) return it->second;
    const std::string location = assets::source().locate(name);
    // Creates a null entry on first use and fills it through the reference, which stays valid
    // because nothing else is added to byLocation meanwhile. A second name for the same location
    // finds it filled, and gets a config whose embedded texture key carries the first name.
    std::shared_ptr<const ParticleConfig>& shared = cache.byLocation[location];
    if (!shared) shared = std::make_shared<const ParticleConfig>(readParticleConfig(name, location));
    cache.byName.emplace(name, shared);
    return shared;
}

// Runs the parser's own field list with a visitor that notes the keys and ignores the fields; the
// scratch config only gives the references something to bind to.
std::vector<std::string> honouredParticleKeys() {
    std::vector<std::string> keys;
    auto collect = [&keys](const std::string& key, auto&) { keys.push_back(key); };
    ParticleConfig scratch;
    visitFields(scratch, collect);
    return keys;
}

}  // namespace engine
