/*
 * Connects the commands to the hook tables through which the key loop, menu, search and printing
 * reach them. InstallEditorCommands fills the editor's hooks, then those of the main menu, and
 * finally gives search its key reader and printing its access to the text. Plain assignments
 * replace whatever was installed before, while InstallIfEmpty respects it. The lambdas fetch
 * settings and state when they are called, not when they are installed, so later changes still
 * count.
 */
#include "editor/editor_commands.h"

#include "editor/block_commands.h"
#include "editor/configuration.h"
#include "editor/editor_hooks.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/formatting.h"
#include "editor/help_screens.h"
#include "editor/key_loop.h"
#include "editor/line_store.h"
#include "editor/main_menu.h"
#include "editor/pick_list.h"
#include "editor/search_replace.h"
#include "editor/text_file.h"
#include "printing/driver_editor.h"
#include "printing/print_engine.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"
#include "ui/ascii_table.h"
#include "ui/pulldown_menu.h"

namespace editor {
namespace {

template <typename Hook, typename F>
void InstallIfEmpty(Hook& hook, F f) {
  // A hook set before InstallEditorCommands runs is kept, so a caller that wants its own version
  // must set it earlier or overwrite it afterwards.
  if (!hook) hook = f;
}

// A save that gave the text its name shows the name on the info line at once.
template <void (*Save)()>
void SaveAndShowName() {
  // This has to be a copy: a reference would follow the change made by Save and never differ.
  const std::string before = Editor().CurrentFileName;
  Save();
  if (Editor().CurrentFileName != before) ShowFullStatus();
}

}  // namespace

void InstallEditorCommands() {
  EditorHooks& h = Hooks();
  h.showHelpScreens = ShowHelpScreens;
  h.saveText = SaveAndShowName<SaveCommand>;
  h.loadText = [] {
    // The loaded text brings its name and margins: the info line and the ruler follow.
    LoadCommand();
    ShowFullStatus();
  };
  h.startTextModule = StartTextModule;
  h.pickList = PickListCommand;
  h.searchAgain = SearchAgain;
  h.search = SearchCommand;
  h.searchReplace = ReplaceText;
  h.reformatLine = ReformatLine;
  h.formatParagraph = FormatParagraph;
  h.markWord = MarkWord;
  h.markParagraph = MarkParagraph;
  h.frameBlock = FrameBlock;
  h.insertControlCode = [] { InsertControlCode(false); };
  h.blockBegin = GotoBlockBegin;
  h.blockEnd = GotoBlockEnd;

  h.blockFill = FillBlock;
  h.markBlockBegin = MarkBlockBegin;
  h.copyBlock = CopyBlock;
  // FormatBlock needs an argument, which the lambda fixes.
  h.formatBlock = [] { FormatBlock(true); };
  h.hideBlock = HideBlock;
  h.markBlockEnd = MarkBlockEnd;
  h.reformatBlock = ReformatBlock;
  h.readBlock = ReadBlock;
  h.moveBlock = MoveBlock;
  h.writeBlock = SaveAndShowName<WriteBlock>;
  h.extendBlock = ExtendBlock;
  h.deleteBlock = DeleteBlock;
  h.centreBlock = CentreBlock;

  h.centreLine = CentreCursorLine;
  h.setLeftMargin = SetLeftMargin;
  h.formatLine = FormatLine;
  h.setRightMargin = SetRightMargin;
  h.toggleJustify = ToggleJustify;
  h.wrapLine = WrapLine;

  h.runMainMenu = RunMainMenu;
  h.buildMenuTexts = BuildMenuTexts;
  h.installMenuKeyHook = [] {
    ui::SetMenuSpacingThreshold(1);  // every menu of the program single-spaced
    ui::SetMenuHook(GlobalKeyHook);
  };
  // The order matters: ReadConfiguration sets the help screen colours from the file, and
  // initialising them afterwards could undo that.
  h.readConfiguration = [] {
    InitHelpScreenColours();
    ReadConfiguration();
  };
  h.applyColours = ApplyColours;
  h.configuredDriverName = [] { return Config().DriverName; };
  h.loadPrinterDriver = [] { return printing::LoadPrinterDriver(Config().DriverName); };
  h.loadTextFromCommandLine = [] { LoadText(false); };
  h.warnIfModified = [] { return WarnIfModified(); };
  h.writeConfiguration = WriteConfiguration;

  InstallIfEmpty(h.printBlock, [] { printing::PrintBlock(); });
  InstallIfEmpty(h.resetPrinterAbort, [] { printing::ResetPrintAbort(); });
  // The present character is handed in and the result stored as the new one; CollectConfiguration
  // later carries it into the configuration file.
  InstallIfEmpty(h.chooseAsciiChar, [] { Editor().CurrentAsciiChar = ui::ChooseAsciiChar(Editor().CurrentAsciiChar); });
  InstallIfEmpty(h.printerPage, [] {
    const printing::PrinterDriver& d = printing::Driver();
    return PrinterPage{d.PaperLength, d.Perforation};
  });

  MainMenuHooks& menu = MainMenu().hooks;
  InstallIfEmpty(menu.printText, [] { printing::PrintText(true); });
  InstallIfEmpty(menu.currentDriverName, [] { return printing::CurrentDriverName(); });
  // Looks up the editor's hook at the time of the call, so the card module's hook may be installed
  // before or after this.
  InstallIfEmpty(menu.runCardModule, [] { Call(Hooks().runCardModule); });
  InstallIfEmpty(menu.chooseDriverFile, [] { printing::ChooseDriverFile(); });
  InstallIfEmpty(menu.driverMenu, [] { printing::DriverMenu(printing::CurrentDriverName()); });

  Search().readAnswerKey = [] { return ReadEditorKey().key; };

  // Printing reads the text and the block bounds only through these functions, so it needs no
  // knowledge of the line store.
  printing::PrintSource source;
  source.LastLine = [] { return static_cast<int>(Store().LineCount); };
  source.GetLine = [](int n) { return GetLine(n); };
  source.CheckBlock = BlockIsMarked;
  source.Block = [] {
    const LineStore& s = Store();
    return printing::BlockBounds{s.BlockFirstLine, s.BlockLastLine, s.BlockFirstColumn, s.BlockLastColumn};
  };
  // The source is moved away here, so its functions must all be set before this line.
  printing::InstallPrintSource(std::move(source));
}

}  // namespace editor
