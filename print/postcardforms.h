#pragma once
// The postcard and envelope forms the address printer sets addresses on: paper size, writing
// direction, the printed postal code boxes of the recipient and of the sender, and the areas the
// layout fills. Every figure is in millimetres from the top-left corner of the address side as
// it goes through the printer (portrait for the vertical forms, landscape for the Western one).
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace print {

enum class PostcardForm { Hagaki, Naga3, Naga4, Kaku2, YouNaga3 };
inline constexpr int kPostcardFormCount = 5;
inline constexpr int kPostalDigits = 7;

struct PostcardFormSpec
{
    PostcardForm form;
    const char *key; // command-line and settings name: hagaki, naga3, ...
    QString name;    // shown to the user: 通常はがき, ...
    QSizeF paperMm;  // width x height as the paper is cut (portrait)
    bool landscape;  // the address side is set with the long side across
    bool vertical;   // vertical writing
    std::optional<std::array<QRectF, kPostalDigits>> recipientBoxes;
    std::optional<std::array<QRectF, kPostalDigits>> senderBoxes;
    QRectF addressArea;  // recipient's address columns (vertical) or lines (horizontal)
    QRectF nameArea;     // recipient's name block, centred across this area
    QRectF senderArea;   // the sender's block
    double addressMaxMm; // largest glyph size of the address
    double nameMaxMm;    // largest glyph size of the name
    double senderMaxMm;  // largest glyph size of the sender's address
    double minMm;        // smallest size any text is shrunk to
    // The page as the printer sees it (the paper turned for landscape forms).
    QSizeF pageMm() const { return landscape ? paperMm.transposed() : paperMm; }
};

const PostcardFormSpec &postcardFormSpec(PostcardForm form);
// The form of a command-line or settings name, or nullopt.
std::optional<PostcardForm> postcardFormFromKey(QStringView key);
QStringList postcardFormKeys();

} // namespace print
