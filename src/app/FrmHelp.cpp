/*
 * Builds the one shared Help window: a boxed header and a boxed, word-wrapped body under an OK
 * button. Callers fill it with SetText, then bring it up. The host never unloads Help, so the same
 * window is reused every time. OK hides it and empties both labels instead, then hands back to the
 * place returnTo_ recorded when it was shown.
 */
#include "FrmHelp.h"

#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QPushButton>

FrmHelp::FrmHelp(WindowHost& registry)
    : cForm(registry, QStringLiteral("                         Help!"), 4380, 5895, Border::FixedTool)
{
    SetBackColour(0x80FFFF);

    LblAddressHeader = Named(NewLabel(client(), QString(), 0, 0, 4335, 1215), "LblAddressHeader");
    LblAddressHeader->setFrameStyle(QFrame::Box | QFrame::Plain);
    LblAddressHeader->setAlignment(Qt::AlignCenter);
    LblAddressHeader->setFont(MakeFont(QStringLiteral("Times New Roman"), 18, true));
    ::SetForeColour(LblAddressHeader, 0x800000);

    LblAddress = Named(NewLabel(client(), QString(), 0, 1200, 4335, 4335), "LblAddress");
    LblAddress->setFrameStyle(QFrame::Box | QFrame::Plain);
    LblAddress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblAddress->setWordWrap(true);
    LblAddress->setFont(MakeFont(QStringLiteral("Times New Roman"), 9));

    Command1 = Named(NewButton(client(), QStringLiteral("&OK"), 0, 5520, 1215, 375), "Command1");
    Command1->setFont(MakeFont(QStringLiteral("Times New Roman"), 14.25, true));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void FrmHelp::Form_Load()
{
    Centre(2000, 0);
}

void FrmHelp::SetText(const QString& title, const QStringList& paragraphs)
{
    // The fixed "HELP FILES" line heads every title. For example, the title "Blanker Plate!" shows
    // as two lines.
    LblAddressHeader->setText(QStringLiteral("HELP FILES\r\n") + title);
    LblAddress->setText(paragraphs.join(QStringLiteral("\r\n")));
}

void FrmHelp::showEvent(QShowEvent* event)
{
    returnTo_.Remember(*this);
    cForm::showEvent(event);
}

void FrmHelp::Command1_Click()
{
    // Help is only hidden, never unloaded, so the old text is cleared here. Otherwise it would
    // stay in place until the next SetText.
    hide();
    LblAddressHeader->clear();
    LblAddress->clear();
    host.window(WindowKind::Wellcome).SendToBack();
    returnTo_.GiveBack(host);
}
