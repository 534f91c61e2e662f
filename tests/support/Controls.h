#pragma once
// Finds a window's control by the name the window's code gives it (see Named in shell/Ui.h), as
// a person finds it by its place: the tests reach a window only through its controls and events,
// never through its members.
//
//   Control<QPushButton>(window, "CmdExit").click();
//   Control<QLabel>(window, "Label", 3).text();

#include <QObject>
#include <QString>
#include <stdexcept>

// The one control of that name and kind under `window`. A missing or doubled name throws, which
// fails the test that asked with the name in its message.
template <class T> T& Control(const QObject& window, const QString& name)
{
    const QList<T*> found = window.findChildren<T*>(name);
    if (found.size() != 1)
        throw std::runtime_error(QStringLiteral("%1 controls named \"%2\" of the kind asked for")
                                     .arg(found.size()).arg(name).toStdString());
    return *found.front();
}
template <class T> T& Control(const QObject& window, const char* name)
{
    return Control<T>(window, QString::fromLatin1(name));
}
template <class T> T& Control(const QObject& window, const char* name, int index)
{
    return Control<T>(window, QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index));
}
