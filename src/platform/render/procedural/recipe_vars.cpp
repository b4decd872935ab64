/*
 * Resolves variable references and arithmetic in recipe JSON by walking a value and building a new
 * one. Strings starting with "=" go to a small expression parser, strings holding "${" are
 * spliced, and both look names up through the chain of scopes. Errors start as plain runtime
 * errors that give only a reason; the walk adds the file and JSON path at the string where they
 * arose. A value put in for a variable is not scanned again, so references inside it stay as text.
 */
#include "platform/render/procedural/recipe_vars.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/render/procedural/recipe_json.h"

namespace np {

// Climbs from this scope through its parents, and the first scope holding the name wins, even if
// its value is JSON null. The result points into that scope's map, so it is valid only while that
// scope lives. Parents are plain pointers and must outlive their children.
const nlohmann::json* RecipeVars::Find(const std::string& name) const {
    for (const RecipeVars* s = this; s; s = s->parent_) {
        auto it = s->values_.find(name);
        if (it != s->values_.end()) return &it->second;
    }
    return nullptr;
}

namespace {

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Recursive descent with one method per precedence level, computing while it reads. For "2+3*4",
// Sum takes 2, then Product returns 12, giving 14.
class ExpressionParser {
public:
    ExpressionParser(const std::string& text, const RecipeVars& vars) : s_(text), vars_(vars) {}

    double Parse() {
        const double v = Sum();
        Skip();
        // Sum stops at the first thing it can't use, so "1 2" ends after the 1. Without this check
        // the rest would be dropped silently.
        if (pos_ != s_.size()) throw std::runtime_error("unexpected \"" + s_.substr(pos_) + "\"");
        return v;
    }

private:
    void Skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool Accept(char c) {
        Skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // The loop makes operators of equal rank group from the left: 10-4-3 is (10-4)-3 = 3.
    double Sum() {
        double v = Product();
        for (;;) {
            if (Accept('+')) v += Product();
            else if (Accept('-')) v -= Product();
            else return v;
        }
    }
    double Product() {
        double v = Unary();
        for (;;) {
            if (Accept('*')) v *= Unary();
            else if (Accept('/')) {
                const double d = Unary();
                if (d == 0.0) throw std::runtime_error("division by zero");
                v /= d;
            } else return v;
        }
    }
    // Recursing into itself allows stacked signs, and since Product calls it for each operand,
    // "2*-3" works.
    double Unary() {
        if (Accept('-')) return -Unary();
        if (Accept('+')) return Unary();
        return Primary();
    }
    std::string Ident() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && IdentChar(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }
    double Primary() {
        Skip();
        if (Accept('(')) {
            const double v = Sum();
            if (!Accept(')')) throw std::runtime_error("missing \")\"");
            return v;
        }
        if (pos_ >= s_.size()) throw std::runtime_error("unexpected end");
        if (s_[pos_] == '$') {
            ++pos_;
            const std::string name = Ident();
            const nlohmann::json* v = vars_.Find(name);
            if (!v) throw std::runtime_error("unknown variable \"$" + name + "\"");
            if (!v->is_number()) throw std::runtime_error("variable \"$" + name + "\" is not a number");
            return v->get<double>();
        }
        if (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.') {
            std::size_t used = 0;
            // stod reports how many characters it used, so forms such as "1e3" are taken whole. A
            // lone "." makes it throw, which Substitute reports like other errors.
            const double v = std::stod(s_.substr(pos_), &used);
            pos_ += used;
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(s_[pos_]))) {
            const std::string fn = Ident();
            if (!Accept('(')) throw std::runtime_error("expected \"(\" after \"" + fn + "\"");
            std::vector<double> args{Sum()};
            while (Accept(',')) args.push_back(Sum());
            if (!Accept(')')) throw std::runtime_error("missing \")\"");
            // Checks the count when called, so a branch that has run one() can read args[0] as the
            // sole argument.
            auto one = [&]() {
                if (args.size() != 1) throw std::runtime_error(fn + " takes one value");
                return args[0];
            };
            if (fn == "sqrt") {
                if (one() < 0) throw std::runtime_error("sqrt of a negative number");
                return std::sqrt(args[0]);
            }
            if (fn == "abs") return std::abs(one());
            if (fn == "sin") return std::sin(one() * 3.14159265358979 / 180.0);
            if (fn == "cos") return std::cos(one() * 3.14159265358979 / 180.0);
            if (fn == "min" || fn == "max") {
                double v = args[0];
                for (double a : args) v = fn == "min" ? std::min(v, a) : std::max(v, a);
                return v;
            }
            throw std::runtime_error("unknown function \"" + fn + "\"");
        }
        throw std::runtime_error("unexpected \"" + s_.substr(pos_) + "\"");
    }

    const std::string& s_;
    const RecipeVars& vars_;
    std::size_t pos_ = 0;
};

// Copies text through and replaces each "${name}", so "nail_${index}" with index 3 gives "nail_3".
// The name is taken exactly as written between the braces, spaces included.
std::string Splice(const std::string& text, const RecipeVars& vars) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "${") == 0) {
            const std::size_t end = text.find('}', i);
            if (end == std::string::npos) throw std::runtime_error("missing \"}\"");
            const std::string name = text.substr(i + 2, end - i - 2);
            const nlohmann::json* v = vars.Find(name);
            if (!v) throw std::runtime_error("unknown variable \"$" + name + "\"");
            // Fractions use dump() because std::to_string would turn 0.5 into "0.500000".
            // Booleans, null, lists and objects are refused.
            if (v->is_string()) out += v->get<std::string>();
            else if (v->is_number_integer()) out += std::to_string(v->get<long long>());
            else if (v->is_number()) out += v->dump();
            else throw std::runtime_error("variable \"$" + name + "\" is not a text or number");
            i = end + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

nlohmann::json Substitute(const nlohmann::json& value, const RecipeVars& vars, const std::string& file,
                          const std::string& path, std::initializer_list<const char*> skip, bool top) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        try {
            if (s.size() > 1 && s[0] == '$' && s[1] != '{') {
                bool plain = true;
                for (std::size_t i = 1; i < s.size(); ++i) plain = plain && IdentChar(s[i]);
                // Only a string that is wholly one reference keeps the variable's type. "$a-b" is
                // not one, so it falls through and is returned unchanged without an error.
                if (plain) {
                    const nlohmann::json* v = vars.Find(s.substr(1));
                    if (!v) throw std::runtime_error("unknown variable \"" + s + "\"");
                    return *v;
                }
            }
            if (!s.empty() && s[0] == '=') {
                // The result is stored as a floating-point number even when whole: "=2+1" gives
                // 3.0, not the integer 3.
                const double d = EvaluateExpression(s.substr(1), vars);
                return d;
            }
            if (s.find("${") != std::string::npos) return Splice(s, vars);
        } catch (const RecipeError&) {
            // Passed on untouched so that it doesn't gain a second file and path prefix.
            throw;
        } catch (const std::exception& e) {
            throw RecipeError(file + ": " + path + ": " + e.what());
        }
        return value;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (std::size_t i = 0; i < value.size(); ++i)
            out.push_back(Substitute(value[i], vars, file, JsonPathIndex(path, i), {}, false));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, child] : value.items()) {
            bool skipped = false;
            if (top)
                for (const char* k : skip) skipped = skipped || key == k;
            // A skipped child is copied with its references intact. Children are visited with top
            // false, so the same key deeper down is substituted as usual. Keys themselves are
            // never substituted.
            out[key] = skipped ? child : Substitute(child, vars, file, JsonPathKey(path, key), {}, false);
        }
        return out;
    }
    return value;
}

}  // namespace

double EvaluateExpression(const std::string& text, const RecipeVars& vars) { return ExpressionParser(text, vars).Parse(); }

nlohmann::json SubstituteVars(const nlohmann::json& value, const RecipeVars& vars, const std::string& file,
                              const std::string& path, std::initializer_list<const char*> skipKeys) {
    return Substitute(value, vars, file, path, skipKeys, true);
}

}  // namespace np
