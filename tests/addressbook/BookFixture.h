#pragma once
// The address book over a working folder whose Records.Dat and Hidden.Dat a test lays out first,
// and the bytes those files hold afterwards.

#include "addressbook/AddressRecord.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/TestLocale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

class BookTest : public AppFixture {
protected:
    // The book, created (and loaded) by its first reference, as the welcome screen does.
    FrmRizuzAzuz& book() { return app().rizuzAzuz(); }

    void writeRecords(const std::vector<AddressRecord>& records)
    {
        QByteArray bytes;
        for (const AddressRecord& r : records)
            bytes += r.Encode();
        writeFile(QStringLiteral("Records.Dat"), bytes);
    }
    // Record n of Records.Dat as it lies on the disk now.
    AddressRecord stored(int n)
    {
        return AddressRecord::Decode(readFile(QStringLiteral("Records.Dat")).mid((n - 1) * kAddressRecordLength,
                                                                                 kAddressRecordLength));
    }
    int storedCount() { return int(readFile(QStringLiteral("Records.Dat")).size() / kAddressRecordLength); }
    // The last names of every record in the file, trimmed.
    QStringList storedNames()
    {
        QStringList names;
        for (int n = 1; n <= storedCount(); ++n)
            names.append(stored(n).LastName.trimmed());
        return names;
    }
    // The six boxes below the last name are on show (the address page).
    bool addressBoxesShown()
    {
        FrmRizuzAzuz& b = book();
        bool all = true;
        for (QWidget* w : {static_cast<QWidget*>(b.TxtFirstname), static_cast<QWidget*>(b.TxtAddress1),
                           static_cast<QWidget*>(b.TxtAddress2), static_cast<QWidget*>(b.TxtState),
                           static_cast<QWidget*>(b.TxtZip), static_cast<QWidget*>(b.TxtPhoneNumber)})
            all = all && !w->isHidden();
        return all;
    }
    // The box the focus is in, or would be in once the window is active.
    QWidget* focused() { return book().focusWidget(); }

    // The one box expected since the last check.
    void expectBox(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok)
    {
        EXPECT_THAT(takeShown(), ::testing::ElementsAre(
                                     IsBox({.title = title, .text = text, .icon = icon, .buttons = buttons})));
    }
};
