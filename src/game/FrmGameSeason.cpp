// The game window over a season: the match day with its dice, the boot room, and the season's
// start, end and next season.

#include "FrmGame.h"

#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/Random.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QLabel>
#include <QPushButton>

using namespace football;

namespace {
QString AddTo(const QString& total, int amount) { return GeneralText(LeadingNumber(total) + amount); }
} // namespace

// ---- the match day -------------------------------------------------------------------------------

void FrmGame::CmdBegin_Click()
{
    ++matchNumber;
    if (matchNumber > kMatches) {
        // The press after the last match ends the season. No dice roll for it, so no result
        // lands in the finished season or the next one.
        PlayGame();
        return;
    }
    Timer1.start();
    PlayGame();
    for (QPushButton* b : {CmdBegin, CmdBootRoom, CmdTransfers})
        b->setEnabled(false);
}

void FrmGame::PlayGame()
{
    userTeam = TeamKey(LblInfo1->text());
    if (const auto fixture = FixtureOf(matchNumber)) {
        const QString opponent = TeamKey(Label[size_t(fixture->row)]->text());
        const bool playGame = matchNumber == 9 || matchNumber == 10;
        Lbl1->setText((playGame ? QStringLiteral("Play Game") : userTeam) + QStringLiteral(" V   ") + opponent);
        lbl2->setText(VenueText(fixture->home));
        LblInfo1->setText(UserRow(Label[16]->text(), matchNumber, points, goalsFor, goalsAgainst));
        if (const auto offer = OfferAt(matchNumber))
            LblTactics->setText(offer->description + kLineBreak + kLineBreak + offer->cost);
        CmdTacTics->setEnabled(true);
    } else if (matchNumber == kMatches + 1) {
        EndOfSeason();
    }
}

void FrmGame::PlaceDice()
{
    PlaceTwips(Picture1[2], userDieLeft, 120, 975, 1095);
    PlaceTwips(Picture1[1], opponentDieLeft, 120, 975, 1095);
}

void FrmGame::ShowFaces(bool faces)
{
    for (size_t i = 0; i < 2; ++i)
        for (cImage* image : {Img1[i], Img2[i], Img3[i], Img4[i]})
            image->setVisible(faces);
    ImgScore1->setVisible(!faces);
    ImgScore2->setVisible(!faces);
}

void FrmGame::Timer1_Timer()
{
    if (userDieLeft > 2000) {
        // The dice still stand where the last match ended: back to their places.
        userDieLeft -= 2000;
        opponentDieLeft += 2000;
        ShowFaces(true);
    }
    userDieLeft += 200;
    if (userDieLeft > 2000) {
        ShowFaces(false);
        A1Engine();
        PlayGame();
        for (QPushButton* b : {CmdBegin, CmdBootRoom, CmdTransfers})
            b->setEnabled(true);
        Timer1.stop();
    }
    opponentDieLeft -= 200;
    PlaceDice();
}

void FrmGame::A1Engine()
{
    const double lastPlace = LeadingNumber(LblInfo2->text());
    // Last season's champions play every match on the strong table.
    if (lastPlace == 1)
        strongTactic = true;
    const auto table = TableForMatch(NormalTable(LblMoral->text(), lbl2->text() == VenueText(true)), gambleTactic,
                                     strongTactic, boostTactic);
    // A tactic serves one match, whichever table decided it.
    gambleTactic = strongTactic = boostTactic = false;
    if (table)
        ApplyTable(*table, lastPlace);
}

void FrmGame::ApplyTable(ResultTable table, double lastPlace)
{
    host.random.Randomize(userRoll);
    userRoll = qint16(DieFace(host.random.Rnd()));
    userGoals = qint16(UserGoals(table, userRoll));
    ImgScore1->SetPicture(digits_[size_t(userGoals)]);
    host.random.Randomize(opponentRoll);
    opponentRoll = qint16(DieFace(host.random.Rnd()));
    opponentGoals = qint16(OpponentGoals(table, opponentRoll));
    ImgScore2->SetPicture(digits_[size_t(opponentGoals)]);

    points = AddTo(points, MatchPoints(userGoals, opponentGoals));
    if (const auto change = MoralAfter(table, userGoals, opponentGoals, lastPlace))
        ShowMoralChange(*change);
    // Every goal a table gives is one of its scoring values, so the totals take all of them.
    goalsFor = AddTo(goalsFor, userGoals);
    goalsAgainst = AddTo(goalsAgainst, opponentGoals);
}

void FrmGame::RollTheDice()
{
    rolling_ = true;
    if (isVisible())
        TmrRoll.start();
}

void FrmGame::TmrRoll_Timer()
{
    const std::array<cImage*, cDiceFaces::kImages> images{Img1[0], Img2[0], Img3[0], Img4[0],
                                                          Img1[1], Img2[1], Img3[1], Img4[1]};
    for (int i = 0; i < cDiceFaces::kImages; ++i)
        images[size_t(i)]->SetPicture(digits_[size_t(diceFaces.Face(i))]);
    diceFaces.Advance();
}

void FrmGame::showEvent(QShowEvent* event)
{
    cForm::showEvent(event);
    if (rolling_)
        TmrRoll.start();
    if (animationPaused_) {
        animationPaused_ = false;
        Timer1.start();
    }
}

void FrmGame::hideEvent(QHideEvent* event)
{
    // Nothing turns or moves while the window is out of sight; a match resumes where it stood.
    TmrRoll.stop();
    if (Timer1.isActive()) {
        Timer1.stop();
        animationPaused_ = true;
    }
    cForm::hideEvent(event);
}

// ---- the boot room -------------------------------------------------------------------------------

void FrmGame::CmdBootRoom_Click()
{
    FrameGame->hide();
    FrameBootRoom->show();
    LblHelp->setText(QStringLiteral(
        "Press Change To Lift Moral Or Press Agree To Pay For The Tactics.  Press That's It When Finished!"));
    if (LblTactics->text().isEmpty())
        LblTactics->setText(QStringLiteral("No Tactics Available For This Game"));
}

void FrmGame::ShowMoral(Moral moral)
{
    LblMoral->setText(MoralText(moral));
    if (const auto face = MoralFace(moral))
        LoadPicture(ImgMoral, *face);
}

void FrmGame::ShowMoralChange(const MoralChange& change)
{
    LblHelp->setText(change.message);
    LblMoral->setText(MoralText(change.moral));
    LoadPicture(ImgMoral, change.faceFile);
}

void FrmGame::CmdChange_Click()
{
    const auto moral = MoralOf(LblMoral->text());
    if (moral == Moral::High) {
        LblHelp->setText(QStringLiteral("You Can't Offer Enough Money To Raise The Moral Any Higher"));
        return;
    }
    if (!moral || moral == Moral::Bankrupt)
        return;
    balance = AddMoney(balance, -kMoralStepPrice);
    if (balance < 0)
        LblMoral->setText(MoralText(Moral::Bankrupt));
    ShowBalance();
    SaveFootball();
    if (balance >= 0)
        ShowMoral(Moral(int(*moral) + 1));
}

void FrmGame::CmdTacTics_Click()
{
    if (const auto sale = SaleAt(matchNumber)) {
        if (balance < sale->price)
            return; // not enough money: the room stays open
        PayFromBalance(sale->price);
        (sale->tactic == Tactic::Gamble ? gambleTactic : sale->tactic == Tactic::Strong ? strongTactic : boostTactic) =
            true;
        if (sale->raisesMoral)
            ShowMoral(Moral::High);
        CmdTacTics->setEnabled(false);
    }
    SaveFootball();
    FrameBootRoom->hide();
    FrameGame->show();
}

void FrmGame::CmdThatsIt_Click()
{
    FrameBootRoom->hide();
    FrameGame->show();
}

void FrmGame::ShowBalance() { LblInfo3->setText(WholeText(balance)); }

void FrmGame::PayFromBalance(qint64 price)
{
    balance = AddMoney(balance, -price);
    ShowBalance();
}

// ---- the season ----------------------------------------------------------------------------------

void FrmGame::GiveGrant(const Grant& grant)
{
    balance = AddMoney(balance, grant.amount);
    ShowBalance();
    if (grant.highMoral)
        ShowMoral(Moral::High);
}

void FrmGame::CmdStart_Click()
{
    if (LblInfo1->text().isEmpty())
        OpenTeamChoice();
    if (!seasonGranted) {
        seasonGranted = true;
        // A new team has no capital yet and gets its first 10,000,000; a saved team gets the
        // money its last final position earns.
        GiveGrant(LblInfo3->text().isEmpty() ? Grant{10'000'000, false} : SeasonGrant(PlaceOf(LblInfo2->text())));
    }
    if (!LblInfo1->text().isEmpty()) {
        FrmStastistics->hide();
        CmdDone->hide();
        CmdChoose->hide(); // the team is settled for the season
        LblSubHeader->clear(); // and the choosing hints are done with
        Lbl1->setText(QStringLiteral("Start Game"));
        FrameGame->show();
    }
    points = goalsFor = goalsAgainst = QStringLiteral("0");
    CmdStart->setEnabled(false);
}

void FrmGame::EndOfSeason()
{
    SaveFootball();
    FinalPosition();
    LeagePosition();
    FrameGame->hide();
    FrmStastistics->show();
    CmdReStart->show();
    matchNumber = 0;
    if (PlaceOf(LblInfo2->text()) == 1)
        SetTrophy(true);
}

void FrmGame::FinalPosition()
{
    // Every team's points come from its band; the user's team then takes the place its own
    // points earn among the other fifteen, so each team stands in the table once.
    const int user = TeamOf(Label[16]->text());
    // Row 16 always names a team; should it ever not, the last band's team makes room.
    const int leaving = user ? user : kTeams;
    std::vector<int> others;
    std::vector<int> otherPoints;
    int roll = 0;
    for (int k = 1; k <= kTeams; ++k) {
        const FinalBand& band = FinalBands()[size_t(k - 1)];
        host.random.Randomize(roll);
        roll = BandRoll(band.range, host.random.Rnd());
        if (k == leaving)
            continue;
        others.push_back(k);
        otherPoints.push_back(band.base + roll);
    }
    const double userPoints = LeadingNumber(points);
    const int place = PlaceAmong(userPoints, otherPoints);

    for (int row = 1, other = 0; row <= kTeams; ++row) {
        // Red marks the user's row and last place; the rows are new, so an old red mark would
        // point at another team (LeagePosition marks the new place next). The row last clicked
        // stays blue: what it describes is the place, which still holds.
        if (RowColour(row) == kRed)
            SetRowColour(row, kWhite);
        if (row == place) {
            Label[size_t(row)]->setText(user ? LeagueRow(user, kMatches, points, goalsFor, goalsAgainst)
                                             : LblInfo1->text());
            continue;
        }
        const int team = others[size_t(other)];
        const FinalBand& band = FinalBands()[size_t(team - 1)];
        Label[size_t(row)]->setText(LeagueRow(team, kMatches, WholeText(otherPoints[size_t(other)]),
                                              WholeText(band.goalsFor), WholeText(band.goalsAgainst)));
        ++other;
    }
    LblInfo2->setText(WholeText(place));
    SaveFootball();
    if (userPoints < 12) {
        LblSubHeader->setText(QStringLiteral("It's Start Again Time"));
        LblFinal->show();
    }
}

void FrmGame::RebuildForNewSeason()
{
    // The user's team goes back to row 16; the other fifteen keep their final order above it.
    int user = TeamOf(LblInfo1->text());
    if (!user)
        user = TeamOf(Label[16]->text());
    if (!user)
        user = kTeams;
    std::vector<int> order;
    for (int row = 1; row <= kTeams; ++row) {
        const int team = TeamOf(Label[size_t(row)]->text());
        if (team && team != user)
            order.push_back(team);
    }
    order.push_back(user);
    for (int row = 1; row <= kTeams && row <= int(order.size()); ++row)
        Label[size_t(row)]->setText(LeagueRow(order[size_t(row - 1)], 0, QStringLiteral("0"), QStringLiteral("0"),
                                              QStringLiteral("0")));
    LblInfo1->setText(UserRow(Label[16]->text(), 0, points, goalsFor, goalsAgainst));
}

void FrmGame::CmdReStart_Click()
{
    for (int k = 1; k <= kTeams; ++k)
        SetRowColour(k, kWhite);
    GiveGrant(SeasonGrant(PlaceOf(LblInfo2->text())));
    points = goalsFor = goalsAgainst = QStringLiteral("0");
    RebuildForNewSeason();
    SaveFootball();
    SetTrophy(false);
    FrmStastistics->hide();
    Lbl1->setText(QStringLiteral("Start Game"));
    FrameGame->show();
    CmdReStart->hide();
}

void FrmGame::CmdQuit_Click()
{
    LblInfo1->clear();
    LblInfo2->clear();
    LblInfo3->clear();
    SaveFootball();
    // The money to spend is the capital shown, and that is gone with the rest of the save. The
    // window itself stays as it was left.
    balance = 0;
    hide();
    host.window(WindowKind::RizuzAzuz).BringUp();
}
