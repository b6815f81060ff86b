#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

// A named set of shader parameters. Only float properties are used (for example the
// patience bar's "_FillAmount", which the renderer reads as a horizontal fill).
// Renderers share a material until one asks for its own copy.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;

    bool HasFloat(const std::string& property) const { return _floats.count(property) > 0; }
    // 0 when the property was never set.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    const std::map<std::string, float>& floats() const { return _floats; }

    static constexpr const char* FillAmount = "_FillAmount";

private:
    std::map<std::string, float> _floats;
};

} // namespace engine
