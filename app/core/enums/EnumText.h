#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace quoven {

// The text form of the app's enumerations: the type name, a full stop and
// the value name ("AuthStatus.unknown"). Log lines and keys built from values
// use it. An enumeration gets it by being declared with QUOVEN_ENUM, or, when
// it is declared elsewhere, by QUOVEN_ENUM_TEXT naming its values in order.
template<class E>
struct EnumText;

namespace detail {
// Splits the stringified value list; a trailing underscore (for names that
// are C++ keywords, such as `auto_`) is not part of the name.
QStringList splitEnumValueNames(const char *valueList);
}  // namespace detail

template<class E>
concept TextualEnum = requires {
    EnumText<E>::typeName;
    EnumText<E>::valueList;
};

template<TextualEnum E>
const QStringList &enumValueNames()
{
    static const QStringList names = detail::splitEnumValueNames(EnumText<E>::valueList);
    return names;
}

template<TextualEnum E>
QString enumTypeName()
{
    return QString::fromLatin1(EnumText<E>::typeName);
}

// "unknown".
template<TextualEnum E>
QString enumName(E value)
{
    const auto &names = enumValueNames<E>();
    const auto index = qsizetype(value);
    return index >= 0 && index < names.size() ? names[index] : QString::number(index);
}

// "AuthStatus.unknown".
template<TextualEnum E>
QString enumText(E value)
{
    return enumTypeName<E>() + u'.' + enumName(value);
}

// The value named `name` ("unknown"), or none.
template<TextualEnum E>
std::optional<E> enumFromName(QStringView name)
{
    const qsizetype index = enumValueNames<E>().indexOf(name);
    if (index < 0)
        return std::nullopt;
    return E(index);
}

}  // namespace quoven

// Inside namespace quoven, without a trailing semicolon. The values must not
// carry explicit numbers.
#define QUOVEN_ENUM_TEXT_NAMED(Type, TypeName, ...)              \
    template<>                                                   \
    struct EnumText<Type>                                        \
    {                                                            \
        static constexpr const char *typeName = TypeName;        \
        static constexpr const char *valueList = #__VA_ARGS__;   \
    };
#define QUOVEN_ENUM_TEXT(Type, ...) QUOVEN_ENUM_TEXT_NAMED(Type, #Type, __VA_ARGS__)
#define QUOVEN_ENUM(Type, ...)       \
    enum class Type { __VA_ARGS__ }; \
    QUOVEN_ENUM_TEXT(Type, __VA_ARGS__)
// For a type whose text name is not a C++ name of its own ("_MenuTab").
#define QUOVEN_ENUM_NAMED(Type, TypeName, ...) \
    enum class Type { __VA_ARGS__ };           \
    QUOVEN_ENUM_TEXT_NAMED(Type, TypeName, __VA_ARGS__)
