#pragma once

// Texts in other languages, each in an 8-bit encoding it is usually saved in, that must not pass
// for Russian text in a Cyrillic encoding: Greek reads as KOI8-R or Mac Cyrillic letter for
// letter, Western and Central European texts as Windows-1251 with Cyrillic letters inside Latin
// words.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>

namespace miravesk::testing_support {

struct ForeignText {
    const char* name;
    QString text;
    const char* encoding; // as Qt's converters name it
};

inline const QString kGreekText = QStringLiteral(
    "Η μικρή πόλη ξύπνησε νωρίς το πρωί. Οι ψαράδες γύρισαν από τη θάλασσα με γεμάτα δίχτυα, και "
    "τα παιδιά έτρεχαν στο λιμάνι. Η γιαγιά μαγείρευε φασολάδα και το σπίτι μύριζε ρίγανη.\n");

inline QList<ForeignText> ForeignTexts() {
    const QString greekCapitals =
        QStringLiteral("ΑΝΑΚΟΙΝΩΣΗ: ΤΟ ΚΑΤΑΣΤΗΜΑ ΘΑ ΠΑΡΑΜΕΙΝΕΙ ΚΛΕΙΣΤΟ ΤΗΝ ΚΥΡΙΑΚΗ ΛΟΓΩ ΑΠΟΓΡΑΦΗΣ. "
                       "ΕΥΧΑΡΙΣΤΟΥΜΕ ΓΙΑ ΤΗΝ ΚΑΤΑΝΟΗΣΗ ΣΑΣ ΚΑΙ ΣΑΣ ΠΕΡΙΜΕΝΟΥΜΕ ΤΗ ΔΕΥΤΕΡΑ.\n");
    const QString greekManual = QStringLiteral(
        "Για να εγκαταστήσετε το πρόγραμμα, ανοίξτε το αρχείο setup.exe και ακολουθήστε τις "
        "οδηγίες. Αν εμφανιστεί μήνυμα σφάλματος, επανεκκινήστε τον υπολογιστή και δοκιμάστε "
        "ξανά.\n");
    const QString german =
        QStringLiteral("Über den Dächern der Stadt lag früh ein dünner Nebel. Die Bäckerei öffnete "
                       "um fünf Uhr, der Duft von Brötchen zog durch die Straße. Später kamen müde "
                       "Schüler vorbei.\n");
    const QString french = QStringLiteral(
        "L'été dernier, nous sommes allés à la mer avec nos élèves. Le garçon a mangé une crêpe "
        "près du château, et sa sœur a bu un café très fort. Où est la clé de la fenêtre ?\n");
    const QString spanish = QStringLiteral(
        "El niño pequeño corrió hacia la estación porque el tren salía a las ocho. Su abuela, "
        "que vivía en Málaga, le había preparado una canción. ¿Quién sabe cuándo volverán?\n");
    const QString polish = QStringLiteral(
        "Źródło wiedzy leżało na półce w małym pokoju. Wczoraj wieczorem Żaneta przeczytała "
        "książkę o księżycu i gwiazdach. Jutro pójdziemy razem nad rzekę, żeby łowić ryby.\n");
    const QString turkish = QStringLiteral(
        "Küçük kız sabah erkenden okula gitti. Öğretmeni ona güzel bir şiir okudu ve çocuklar "
        "şarkı söylediler. Akşam yemeğinde annesi ılık çorba ve taze ekmek hazırladı.\n");
    return {
        {"greek in iso-8859-7", kGreekText, "ISO-8859-7"},
        {"greek in cp1253", kGreekText, "windows-1253"},
        {"greek capitals in iso-8859-7", greekCapitals, "ISO-8859-7"},
        {"greek manual in cp1253", greekManual, "windows-1253"},
        {"german in latin-1", german, "ISO-8859-1"},
        {"german in cp1252", german, "windows-1252"},
        {"french in cp1252", french, "windows-1252"},
        {"spanish in latin-1", spanish, "ISO-8859-1"},
        {"polish in iso-8859-2", polish, "ISO-8859-2"},
        {"polish in cp1250", polish, "windows-1250"},
        {"turkish in cp1254", turkish, "windows-1254"},
    };
}

// The text in its encoding; every character must fit.
inline QByteArray ForeignBytes(const ForeignText& foreign) {
    QStringEncoder encoder(foreign.encoding);
    const QByteArray bytes = encoder.encode(foreign.text);
    return encoder.isValid() && !encoder.hasError() ? bytes : QByteArray();
}

} // namespace miravesk::testing_support
