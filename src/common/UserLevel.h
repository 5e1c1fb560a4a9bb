#pragma once
// The user level: the number given after the program name. A number outside the four levels
// (the update library restarts the program with 0) is held as it is and selects no level's
// behaviour.
#include <QtGlobal>

enum class UserLevel : qint32 {
    Customer = 1,
    Expert = 2,
    Developer = 3,
    DeveloperSolmara = 4,   // developer, window prepared for the Solmara variant; Developer once started
};

// The three levels that have a layout and an installer page of their own.
constexpr bool isCustomerExpertOrDeveloper(UserLevel level)
{
    return level == UserLevel::Customer || level == UserLevel::Expert || level == UserLevel::Developer;
}
