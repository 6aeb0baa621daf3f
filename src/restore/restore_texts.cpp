/*
 * Holds the German wording of the dialogue and converts it to code page 437 the first time Texts
 * is called. Build fills one RestoreTexts through C and Lines, and later calls return that same
 * constant object, so references to it can be kept during a run.
 */
#include "restore/restore_texts.h"

#include "platform/cp437.h"

namespace restore {
namespace {

// After conversion each character is one byte, "ö" included, so a string's size is also its width
// in columns.
std::string C(const char* utf8) { return platform::Utf8ToCp437(utf8); }

std::vector<std::string> Lines(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* line : utf8) out.push_back(C(line));
  return out;
}

RestoreTexts Build() {
  RestoreTexts t;
  t.banner = C("Vardun 1.02 - Restaurierung defekter KELMO-Datendateien");
  t.attention = C("ACHTUNG:");
  t.warning = Lines({
      "Dieses Programm versucht defekte KELMO-Datendateien wieder zu",
      "restaurieren. Verwenden Sie dieses Programm nicht, wenn es nicht",
      "unbedingt nötig ist. Es könnten evtl. Datenverluste auftreten.",
      "Verwenden Sie dieses Programm nur mit KELMO Datendateien,",
      "die einen \"Datenverwaltungsfehler\" verursacht haben!",
      "",
      "Die Anwendung dieses Programmes verändert die ausgewählte Datendatei!",
      "Bitte machen Sie vor Verwendung dieses Programmes unbedingt eine",
      "DATENSICHERUNG des KELMO Verzeichnisses! Verwenden Sie",
      "hierzu das Programm BACKUP (in Ihrem Betriebssystem enthalten) oder eine",
      "andere BackUp-Software.",
      "",
      "Sollten Sie keine Datensicherung gemacht haben, drücken Sie jetzt",
      "CTRL-BREAK um dieses Programm abzubrechen.",
  });
  t.namePrompt = C("Bitte geben Sie den Namen der defekten Datei ein:");
  t.notFound = C("FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!");
  t.noDiskSpace = C("FEHLER: Sie haben zu wenig freien Plattenspeicher!");
  // Eight blanks, the width of "FEHLER: ", put this line under the reason written before it.
  t.abortLine = C("        Programm wird abgebrochen");
  // "ok" simply follows the label while counters jump to CounterColumn, so a changed wording needs
  // its dots adjusted: here 8 + 29 + 9 = 46.
  t.prepare = C("Action: Vorbereitung der Restauration.........");
  t.makeDataFile = C("        Anlegen der neuen Datendatei..........");
  // This label and rebuildKeys are written once alone and again with "ok" appended. The beginning
  // must match exactly, or a plain console starts a second line.
  t.copySlots = C("        Eintragen der Datensätze..............");
  t.deleteIndexes = C("        Löschen der defekten Dateien..........");
  t.makeCardIndex = C("        Neuanlage der Indexdatei..............");
  t.makeMarksIndex = C("        Neuanlage der Markierungsdatei........");
  t.rebuildKeys = C("        Neuerstellung der Indexbezüge.........");
  t.closeFiles = C("        Schließen der Dateien.................");
  t.ok = "ok";
  t.closingHead = Lines({"ACHTUNG:", "Auf Ihrem Datenträger befindet sich jetzt die Datei"});
  // Follows shownBase directly, as in "KELMO.BAK, welche ...". The extension is spelled out here
  // and again where FindNames forms backupName, so both must change together.
  t.bakSuffix = C(".BAK, welche keine Bedeutung mehr hat.");
  t.closingTail = Lines({
      "Sie können diese Datei jetzt löschen. Die Löschung",
      "wurde nicht automatisch vorgenommen, um eventuelle",
      "Datenverluste bei einem inkorrektem Programmaublauf",
      "zu vermeiden.",
      "",
      "In der neuen Kartei können sich nun evtl. einige Datensätze",
      "befinden, die nicht da hinein gehören. Diese erkennt man meist",
      "daran, daß im Matchcode irgendwelche falschen Grafikzeichen",
      "enthalten sind. Löschen Sie diese Datensätze einfach mit",
      "KELMO aus der Kartei. Nun sollte der Bestand bestmöglich",
      "restauriert sein.",
      "",
  });
  // Shown through interject, which may happen in the middle of a step line; each entry becomes a
  // line of its own.
  t.ctrlAltDelNotice = Lines({
      "Reset nicht zulässig!     Strg-Alt-Entf gesperrt.",
      "Um Datenverluste zu vermeiden bitte nicht Booten.",
      "Beenden Sie das Programm bitte auf korrektem Weg.",
  });
  t.nameTooLong = C("FEHLER: Der Name der Datendatei ist zu lang!");
  t.inUse = C("FEHLER: Die Datendatei wird gerade von einem anderen Programm benutzt!");
  // Comes after the prepare label is already out, so RunRestore ends that line before writing
  // this.
  t.renameFailed = C("FEHLER: Die Datendatei konnte nicht umbenannt werden!");
  return t;
}

}  // namespace

const RestoreTexts& Texts() {
  static const RestoreTexts texts = Build();
  return texts;
}

}  // namespace restore
