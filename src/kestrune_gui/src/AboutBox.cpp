// The about box.
#include "kestrune_gui/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "kestrune_core/KestruneSettings.h"
#include "kestrune_gui/ClickWatcher.h"
#include "kestrune_gui/KestruneLinks.h"
#include "kestrune_gui/ProgramFont.h"
#include "platform/DisplayText.h"
#include "platform/WindowPlacement.h"

namespace {

const char* const kCredits =
    "Kestrune installs, removes and walks through mods for YaBB forums. A mod is applied to "
    "all of its files or to none of them, and every step can be taken back.\n\n"
    "Thanks to everyone who writes mods, tries them on test forums and tells us what broke.";

}  // namespace

TAboutBox1::TAboutBox1(QWidget* mainWindow, const QPixmap& logo, OpenDocumentFn openDocument)
    // A box of fixed size: a title and a close button, nothing to minimise or maximise. (Openbox
    // draws all of its buttons on every window whatever it asks, but offers no maximising.)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      m_openDocument(std::move(openDocument)) {
    setObjectName(QStringLiteral("AboutBox1"));
    setWindowTitle(QStringLiteral("About"));
    // The fixed size of 401 by 369 holds the tallest controls: the image ends at 8 + 350 = 358 and
    // the Ok button at 336 + 25 = 361.
    setFixedSize(401, 369);
    // Without a main window the box keeps the toolkit's default font and icon.
    if (mainWindow != nullptr) {
        setFont(mainWindow->font());
        setWindowIcon(mainWindow->windowIcon());
    }

    // The sunken panel sits one pixel outside the 150 by 350 image on every side (7 to 159 against
    // 8 to 158), so it draws the image's frame.
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(7, 7, 152, 352);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(8, 8, 150, 350);
    image->setPixmap(logo);

    // Only the title gets its own font, bold sans at 26 pixels; the other labels keep the box's
    // font.
    QLabel* name = makeLabel("Label1", QStringLiteral("Kestrune"), {168, 16, 225, 33});
    name->setFont(kestrunegui::BoldSansFont(26));
    makeLabel("Label2", platform::DisplayText(kestrune::kProgramVersion), {168, 56, 225, 17});
    // The label's text and the opened address both come from kWebSite: once through DisplayText
    // for showing, once as a std::string handed to the click.
    makeLink(makeLabel("Label7", platform::DisplayText(kestrunegui::kWebSite), {168, 96, 225, 17}),
             std::string(kestrunegui::kWebSite));

    QLabel* credits = makeLabel("Label9", QString::fromUtf8(kCredits), {168, 136, 225, 161});
    // Overrides the centring that makeLabel gives every label, so the wrapped credits read from
    // the top left.
    credits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    credits->setWordWrap(true);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel2"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(168, 328, 225, 2);

    // Narrower than the other labels (145 wide, ending at 313) so it leaves room for the Ok button
    // at 318.
    QLabel* more = makeLabel("Label10", QStringLiteral("GET MORE MODS"), {168, 336, 145, 23});
    more->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    makeLink(more, std::string(kestrunegui::kMoreModsPage));

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(318, 336, 75, 25);
    // The only default button here, so Enter accepts and closes the box.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Centres only when hidden, so a box already open stays where it was moved; show, raise and
// activate together bring it to the front either way.
void TAboutBox1::showAndRaise() {
    if (!isVisible()) {
        centreOnMainWindow();
    }
    show();
    raise();
    activateWindow();
}

// Every label made here starts centred both ways; callers that want another alignment set it
// afterwards.
QLabel* TAboutBox1::makeLabel(const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// A link is a label drawn blue with a hand cursor; a ClickWatcher on it reports left clicks, and
// the lambda holds its own copy of the address.
void TAboutBox1::makeLink(QLabel* label, std::string url) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    connect(kestrunegui::ClickWatcher::Watch(label), &kestrunegui::ClickWatcher::clicked, this,
            [this, url = std::move(url)] {
                // With no openDocument function given, a click on a link does nothing.
                if (m_openDocument) {
                    m_openDocument(url);
                }
            });
}

// The main window may have been dragged since the last showing.
void TAboutBox1::centreOnMainWindow() {
    platform::CentreOver(this, parentWidget());
}
