#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What Kestrova is made of, for the about page: its own work, then every
// open-source library the app links with its licence. The libraries are
// one table (resources/credits/libraries.tsv, embedded) that also makes
// ThirdPartyLicenses.txt at build time.
namespace Credits {

struct Library {
    QString name;
    QString licence;
    // The Debian packages that ship it; empty for one built from its sources.
    QStringList packages;
};

// The lines on Kestrova's own art, sounds and music.
QStringList ownWork();
// The table as this build embedded it; a malformed line is skipped.
QList<Library> libraries();
// Parses the table's text: tab-separated name, licence and packages ("-"
// for none), '#' lines and blank lines skipped.
QList<Library> parse(const QString& table);
// "Qt 6 — LGPL-3.0".
QString line(const Library& library);

// The licence notices installed with the app: beside the binary in the build
// tree, in share/kestrova when installed. Empty when neither is there.
QString licenceFile(const QString& appFolder);

} // namespace Credits
