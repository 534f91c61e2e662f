/*
 * Builds the About window: a fixed tool window with a white background, a word-wrapped label and
 * an Ok button. Form_Load centres it and fills the label with ProductText. Each show records with
 * returnTo_ where to go back to. Ok closes the window through the host and hands back to that
 * place.
 */
#include "FrmAbout.h"

#include "shell/Platform.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QPushButton>

FrmAbout::FrmAbout(WindowHost& registry) : cForm(registry, QStringLiteral("About Box"), 4695, 5205, Border::FixedTool)
{
    SetBackColour(0xFFFFFF);
    Lbl1 = Named(NewLabel(client(), QString(), 0, 0, 4695, 5055), "Lbl1");
    Lbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lbl1->setWordWrap(true);
    Lbl1->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 12, false, true));
    ::SetForeColour(Lbl1, 0x000000);

    Command1 = Named(NewButton(client(), QStringLiteral("&Ok"), 0, 4680, 735, 495), "Command1");
    Command1->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 12, true));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

QString FrmAbout::ProductText()
{
    return Platform::applicationTitle() +
           QStringLiteral("\r\n\r\n"
                          "A personal organiser: address book with date alarms and notes, private notes, "
                          "clock with alarms, seven-day planner, loan calculator, lottery numbers, "
                          "envelope printing and a football game.\r\n\r\n"
                          "Everything you keep stays in small files in your own data folder.");
}

void FrmAbout::Form_Load()
{
    Centre(1500, -1000);
    Lbl1->setText(ProductText());
}

void FrmAbout::showEvent(QShowEvent* event)
{
    // Recorded on every show, so Ok returns to whatever was in front of this showing.
    returnTo_.Remember(*this);
    cForm::showEvent(event);
}

void FrmAbout::Command1_Click()
{
    // The host unloads About, deleting it later, so the next reference builds it afresh. returnTo_
    // stays usable for the two lines below.
    host.Unload(WindowKind::About);
    host.window(WindowKind::Wellcome).SendToBack();
    returnTo_.GiveBack(host);
}
