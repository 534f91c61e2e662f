#pragma once
// Finds a window's control by the name the window's code gives it (see Named in shell/Ui.h), as
// a person finds it by its place: the tests reach a window only through its controls and events,
// never through its members.
//
//   Control<QPushButton>(window, "CmdExit").click();
//   Control<QLabel>(window, "Label", 3).text();
//   Tick(Control<QTimer>(window, "Timer1"));

#include <QMetaObject>
#include <QObject>
#include <QTimer>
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

// One tick of a timer, as the event loop gives it once its interval has passed: no test waits
// for one. (Its signal is private, so it is raised through the meta-object.)
inline void Tick(QTimer& timer)
{
    if (!QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection))
        throw std::runtime_error("the timer's tick could not be raised");
}
