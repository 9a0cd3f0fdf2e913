/*
 * Turns an enum's case list into text at compile time and treats a name's position in that list as
 * the case's value. NAMED_ENUM stringizes the list, countCases sizes an array for it and
 * splitCases fills it. The templates below reach that array through enumCaseNames, an overload
 * picked by the enum's type. Values and indexes are cast into each other, so the cases must be
 * plain names without explicit values.
 */
#pragma once

// Enumerations whose persisted form is the case name ("raw value").
//
//   NAMED_ENUM(Pace, often, normal, rare)
//
// declares `enum class Pace` and lets rawValue(), fromRawValue<Pace>() and
// allCases<Pace>() work on it, so a case name is written exactly once.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace named_enum_detail {

constexpr std::size_t countCases(std::string_view list)
{
    // A list has one more name than it has commas: "often, normal, rare" has two and gives 3.
    std::size_t n = 1;
    for (char c : list)
        n += c == ',' ? 1 : 0;
    return n;
}

constexpr bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

template <std::size_t N>
constexpr std::array<std::string_view, N> splitCases(std::string_view list)
{
    std::array<std::string_view, N> names{};
    std::size_t index = 0;
    std::size_t start = 0;
    // Runs one step past the end so that the last name, which no comma follows, is closed like the
    // others.
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ',')
            continue;
        std::size_t b = start, e = i;
        while (b < e && isBlank(list[b]))
            ++b;
        while (e > b && isBlank(list[e - 1]))
            --e;
        // Blanks around a name are cut off, so a list spread over several lines gives the same
        // names as one on a single line.
        names[index++] = list.substr(b, e - b);
        start = i + 1;
    }
    return names;
}

} // namespace named_enum_detail

// The names are views into the stringized list, a literal that lives as long as the program.
#define NAMED_ENUM(Name, ...)                                                                               \
    enum class Name { __VA_ARGS__ };                                                                        \
    inline constexpr auto Name##_caseNames =                                                                \
        ::named_enum_detail::splitCases<::named_enum_detail::countCases(#__VA_ARGS__)>(#__VA_ARGS__);       \
    constexpr const auto& enumCaseNames(Name) { return Name##_caseNames; }

// Keeps the templates below from accepting an enum that was not declared through NAMED_ENUM.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { enumCaseNames(e); };

template <NamedEnum E>
constexpr std::size_t caseCount()
{
    return enumCaseNames(E{}).size();
}

template <NamedEnum E>
constexpr std::array<E, caseCount<E>()> allCases()
{
    std::array<E, caseCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

template <NamedEnum E>
constexpr std::string_view caseName(E e)
{
    return enumCaseNames(e)[static_cast<std::size_t>(e)];
}

template <NamedEnum E>
QString rawValue(E e)
{
    const std::string_view name = caseName(e);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Exact, case-sensitive match; no value for an unknown or empty text.
template <NamedEnum E>
std::optional<E> fromRawValue(QStringView text)
{
    const auto& names = enumCaseNames(E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1StringView(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}
