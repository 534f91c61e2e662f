#pragma once
// The boxes a test expects, stated as a whole: only the fields a test names are compared, and a
// mismatch prints every box that was shown beside what differs.
//
//   EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "Exit All Programs!", .text = "Quit?",
//                                               .icon = MsgIcon::Question, .buttons = MsgButtons::YesNo})));
//
// `_` stands for a box whose fields the test does not look at.

#include "ScriptedPlatform.h"

#include <gmock/gmock.h>
#include <optional>

// A box as a test expects it. The fields follow ShownBox's order, so they can be named in a
// designated initialiser; a field left out is not compared.
struct Box {
    std::optional<ShownBox::Kind> kind;
    std::optional<QString> title;
    std::optional<QString> text;
    QStringList textHas; // parts the text holds somewhere, for messages that name a file or a reason
    std::optional<MsgIcon> icon;
    std::optional<MsgButtons> buttons;
    std::optional<bool> secondIsDefault;
    std::optional<bool> hideTyping;
    std::optional<QString> defaultText;
    std::optional<QList<FileFilter>> filters;
    std::optional<int> selectedFilter;
    std::optional<const QWidget*> owner;
};

::testing::Matcher<const ShownBox&> IsBox(const Box& expected);
