/*
 * Drives the PROFIBUS-to-array offset dialog, TFDefOffset, through its widgets. Each test writes
 * the project files it needs through the ProjectTest fixture: Net_Profi.xml for the slaves,
 * DefOffset.xml for the positions and pargen.xml for the array sizes. Make then builds the dialog
 * under a variant, and Open shows it. The dialog reads the files on each show, so every Write
 * comes before the show. The tests act on the slave list and the two byte grids, press OK through
 * bitbtn1Click or close another way, and check the grid cells, the boxes recorded in messages and
 * the bytes of DefOffset.xml on disk.
 */
#include "profibus/offsets_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/files.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/title_panel.h"
#include "support/program_state_test.h"
#include "support/real_keys.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::BoxKind;
using platform::ui::StringGrid;
using platform::ui::U;
using test_support::ClickCell;
using test_support::Key;
using test_support::Type;

// Climbs from the widget through its parents and returns the first StringGrid. A focus widget
// inside a grid, such as its view or an open cell editor, therefore maps to the grid that holds
// it. A null widget, or one outside every grid, gives nullptr.
StringGrid* GridOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<StringGrid*>(w)) return grid;
  }
  return nullptr;
}

// Builds one Device element of Net_Profi.xml. Every value goes in as text, so a test can place a
// value the loader must refuse, such as an input count of -1.
std::string Device(const std::string& id, const std::string& in, const std::string& out, const std::string& model) {
  return "<Device><ID>" + id + "</ID><Name_GSD>x.gsd</Name_GSD><Model_N>" + model + "</Model_N><Num_Inp>" + in +
         "</Num_Inp><Num_Out>" + out + "</Num_Out></Device>";
}

std::string Network(const std::string& devices) { return "<NETWORK_PROFIBUS>" + devices + "</NETWORK_PROFIBUS>"; }

// The Mnemonic attribute is always written, empty when none is given. This is the form the dialog
// writes back, and kTwoOffsets is compared with the written file byte for byte after OK.
std::string Row(const std::string& offset, const std::string& mnemonic = "") {
  return "<row Offset=\"" + offset + "\" Mnemonic=\"" + mnemonic + "\"/>";
}

// Builds one slave's positions as a ByteIN list and a ByteOUT list of Row elements. An empty list
// comes out as an open and a close tag, while the dialog writes a self-closed tag, so
// StoredPositionBeyondTheArraySize spells out its expected text.
std::string Nodo(const std::string& in, const std::string& out) {
  return "<Nodo_DNET><ByteIN>" + in + "</ByteIN><ByteOUT>" + out + "</ByteOUT></Nodo_DNET>";
}

std::string Offsets(const std::string& nodes) { return "<Define_Offset>" + nodes + "</Define_Offset>"; }

// Slave 3 (2 in, 1 out, "Temp") and slave 5 (1 in, 2 out, "Valve") with positions.
const std::string kTwoSlaves = Network(Device("3", "2", "1", "Temp") + Device("5", "1", "2", "Valve"));
// Nodes pair with the slaves in order. Slave 3 has input byte 0 at position 3 ("t"), input byte 1
// unused and output byte 0 at position 0. Slave 5 has input byte 0 at 4 ("v"), output byte 0
// unused and output byte 1 at 1 ("cmd"). Each node's row counts match its device's Num_Inp and
// Num_Out.
const std::string kTwoOffsets =
    Offsets(Nodo(Row("3", "t") + Row("None"), Row("0")) + Nodo(Row("4", "v"), Row("None") + Row("1", "cmd")));

class OffsetsDialog : public test_support::ProjectTest {
 protected:
  // The dialog is destroyed first, while the project the base class set up is still open.
  void TearDown() override {
    dialog.reset();
    ProjectTest::TearDown();
  }

  // The project is opened before the dialog is built, so the dialog is made under that variant. A
  // second call replaces and destroys the first dialog, as the loop in
  // OffersThePositionsOfTheArray does on each row.
  TFDefOffset& Make(int variant) {
    OpenProject(variant);
    dialog = std::make_unique<TFDefOffset>();
    return *dialog;
  }
  void Write(const char* name, const std::string& text) { project.Write(name, text); }
  // Reads the file from disk, so a check sees what the dialog wrote rather than what it holds.
  std::string Stored() const { return test_support::ReadAll(project.path() / "DefOffset.xml"); }
  // Processing events after show lets whatever the show queued run before the test looks at the
  // widgets.
  void Open() {
    dialog->show();
    QCoreApplication::processEvents();
  }
  // Row 0 of the slave grid is its header, so row 1 is the first slave.
  void SelectSlave(int row) {
    dialog->ACG_DN_Slaves->SelectCell(1, row);
    QCoreApplication::processEvents();
  }
  // The drop-down of a byte grid's Offset cell, opened as a user would.
  QComboBox* OpenOffsetEditor(StringGrid* grid, int row) {
    grid->setFocus();
    grid->SelectCell(1, row);
    // Grid row N is model row N-1 because the header row is not in the model. Row 1, which is byte
    // 0, therefore opens model row 0.
    grid->View()->edit(grid->View()->model()->index(row - 1, 1));
    // The cell's editor is fetched from the view. A null return means there is no editor, or one
    // that is not a drop-down.
    return qobject_cast<QComboBox*>(grid->View()->indexWidget(grid->View()->currentIndex()));
  }
  // Starts at row 1 to skip the header, so the vector holds one entry per byte or slave.
  std::vector<std::string> Column(StringGrid* grid, int col) const {
    std::vector<std::string> cells;
    for (int row = 1; row < grid->RowCount(); ++row) cells.push_back(grid->Cells(col, row));
    return cells;
  }
  // Every box these tests expect is an error. A box of another kind fails the test, but its text
  // is still returned.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : messages.boxes()) {
      EXPECT_EQ(box.kind, BoxKind::kError);
      texts.push_back(box.text);
    }
    return texts;
  }

  // Collects the message boxes the dialog raises; tests read them back through boxes().
  platform::ui::MessageRecorder messages;
  std::unique_ptr<TFDefOffset> dialog;
};

TEST_F(OffsetsDialog, Variant10WithoutFiles) {
  // No project files are written, so the slave grid holds only its header and no slave is current.
  Make(10);
  Open();
  EXPECT_EQ(U(dialog->windowTitle()), "Define Offset");
  EXPECT_EQ(U(dialog->P_Title->L_SW_Code->text()), "KS48102");
  EXPECT_EQ(U(dialog->P_Title->L_SW_Desc->text()), "Define Bytes Offset");
  EXPECT_EQ(U(dialog->Label1->text()), "Select the Slave PROFIBUS");
  EXPECT_EQ(U(dialog->Label2->text()), "Select the position in the DeviceNet array of the PROFIBUS bytes.");
  EXPECT_EQ(U(dialog->Label3->text()), "Use \"None\" to not pass the byte from PROFIBUS to DeviceNet array");
  EXPECT_EQ(U(dialog->PageControl1->tabText(0)), "Byte IN");
  EXPECT_EQ(U(dialog->PageControl1->tabText(1)), "Byte OUT");
  EXPECT_EQ(dialog->ACG_DN_Slaves->Table().RowCount(), 1);
  EXPECT_EQ((std::vector<std::string>{dialog->ACG_DN_Slaves->Cells(0, 0), dialog->ACG_DN_Slaves->Cells(1, 0),
                                      dialog->ACG_DN_Slaves->Cells(2, 0), dialog->ACG_DN_Slaves->Cells(3, 0)}),
            (std::vector<std::string>{"ID", "Num Byte IN", "Num Byte OUT", "Mnemonic"}));
  EXPECT_EQ(dialog->ACG_ByteOUT->Cells(1, 0), "Offset");
  EXPECT_EQ(dialog->ACG_ByteIN->RowCount(), 1);
  // Both limits are 455 in variant 10, while the offered positions run 0..454.
  EXPECT_EQ(dialog->MAX_BYTE_IN, 455);
  EXPECT_EQ(dialog->MAX_BYTE_OUT, 455);
  EXPECT_EQ(dialog->Slave_Before_Select, -1);

  dialog->bitbtn1Click();  // no slave: the root alone
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // With no slaves, the written file holds only the empty root element.
  EXPECT_EQ(Stored(), "<Define_Offset/>");
  EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(OffsetsDialog, OffersThePositionsOfTheArray) {
  // Each tuple holds the variant, the pargen.xml text, then the item count and last item of the
  // Byte IN and Byte OUT drop-downs, "None" included. Variant 10 alone offers None plus 0..454,
  // which is 456 items; variant 4 offers None plus 0..499, which is 501. DN_Num_Byte_IN 30 gives
  // None plus 0..29, 31 items. The text "abc", -3 and 9999 each give 456. Variant 4 reads
  // Num_Byte_IN and Num_Byte_OUT, and a count of 0 leaves "None" alone.
  for (const auto& [variant, pargen, in_count, in_last, out_count, out_last] :
       {std::tuple{10, std::string(), 456, "454", 456, "454"}, std::tuple{4, std::string(), 501, "499", 501, "499"},
        std::tuple{10, std::string("<Par_Gen><DN_Num_Byte_IN>30</DN_Num_Byte_IN><DN_Num_Byte_OUT>abc</DN_Num_Byte_OUT>"
                                   "</Par_Gen>"),
                   31, "29", 456, "454"},
        std::tuple{5, std::string("<Par_Gen><DN_Num_Byte_IN>-3</DN_Num_Byte_IN><DN_Num_Byte_OUT>9999</DN_Num_Byte_OUT>"
                                  "</Par_Gen>"),
                   456, "454", 456, "454"},
        std::tuple{4, std::string("<Par_Gen><Num_Byte_IN>0</Num_Byte_IN><Num_Byte_OUT>500</Num_Byte_OUT></Par_Gen>"), 1,
                   "None", 501, "499"}}) {
    // The previous row's pargen.xml is removed first, so a row that writes none reads none.
    fs::remove(project.path() / "pargen.xml");
    if (!pargen.empty()) Write("pargen.xml", pargen);
    // One slave with one input and one output byte, so each byte grid has a single row.
    Write("Net_Profi.xml", Network(Device("3", "1", "1", "M")));
    Make(variant);
    Open();
    QComboBox* in = OpenOffsetEditor(dialog->ACG_ByteIN, 1);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->count(), in_count) << variant << pargen;
    EXPECT_EQ(U(in->itemText(0)), "None");
    EXPECT_EQ(U(in->itemText(in->count() - 1)), in_last);
    // The OUT grid's editor is opened on its own page.
    dialog->PageControl1->setCurrentIndex(1);
    QComboBox* out = OpenOffsetEditor(dialog->ACG_ByteOUT, 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->count(), out_count);
    EXPECT_EQ(U(out->itemText(out->count() - 1)), out_last);
    if (variant == 4) {
      EXPECT_EQ(U(dialog->Label2->text()), "Select the position in the EtherNet/IP array of the PROFIBUS bytes.");
      EXPECT_EQ(U(dialog->Label3->text()), "Use \"None\" to not pass the byte from PROFIBUS to EtherNet/IP array");
    }
    // Closed before the next row's Make replaces the dialog.
    dialog->reject();
  }
}

TEST_F(OffsetsDialog, ShowsTheSlavesAndTheirPositions) {
  Write("Net_Profi.xml", kTwoSlaves);
  Write("DefOffset.xml", kTwoOffsets);
  Make(10);
  Open();
  // Holds the header plus the two slaves; the checks below read row 2, which is slave 5.
  ASSERT_EQ(dialog->ACG_DN_Slaves->RowCount(), 3);
  EXPECT_EQ(dialog->ACG_DN_Slaves->Cells(0, 2), "5");
  EXPECT_EQ(dialog->ACG_DN_Slaves->Cells(1, 2), "1");
  EXPECT_EQ(dialog->ACG_DN_Slaves->Cells(2, 2), "2");
  EXPECT_EQ(dialog->ACG_DN_Slaves->Cells(3, 2), "Valve");
  // On show the first slave is current: it is grid row 1, which Slave_Before_Select holds as index
  // 0.
  EXPECT_EQ(dialog->ACG_DN_Slaves->SelectedRow(), 1);
  EXPECT_EQ(dialog->Slave_Before_Select, 0);
  EXPECT_EQ(Column(dialog->ACG_ByteIN, 0), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Column(dialog->ACG_ByteIN, 1), (std::vector<std::string>{"3", "None"}));
  EXPECT_EQ(Column(dialog->ACG_ByteIN, 2), (std::vector<std::string>{"t", ""}));
  EXPECT_EQ(Column(dialog->ACG_ByteOUT, 1), std::vector<std::string>{"0"});

  // Choosing slave 5 fills both byte grids from its node in DefOffset.xml.
  SelectSlave(2);
  EXPECT_EQ(dialog->Slave_Before_Select, 1);
  EXPECT_EQ(Column(dialog->ACG_ByteIN, 1), std::vector<std::string>{"4"});
  EXPECT_EQ(Column(dialog->ACG_ByteOUT, 1), (std::vector<std::string>{"None", "1"}));
  EXPECT_EQ(Column(dialog->ACG_ByteOUT, 2), (std::vector<std::string>{"", "cmd"}));

  // Unchanged positions go back byte for byte.
  dialog->bitbtn1Click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Stored(), kTwoOffsets);
}

// An edit reaches its slave when another slave is chosen, and at OK even with
// the cell's editor still open.
TEST_F(OffsetsDialog, EditsAreKept) {
  // No DefOffset.xml is written, so every byte starts at "None".
  Write("Net_Profi.xml", kTwoSlaves);
  Make(10);
  Open();
  // Column 1 is the Offset and column 2 the Mnemonic; row 2 is input byte 1 of slave 3.
  dialog->ACG_ByteIN->SetCells(1, 2, "17");
  dialog->ACG_ByteIN->SetCells(2, 2, "level");
  // Going to slave 5 and back must store the typed cells with slave 3 and show them again.
  SelectSlave(2);
  SelectSlave(1);
  EXPECT_EQ(Column(dialog->ACG_ByteIN, 1), (std::vector<std::string>{"None", "17"}));
  EXPECT_EQ(Column(dialog->ACG_ByteIN, 2), (std::vector<std::string>{"", "level"}));

  QComboBox* combo = OpenOffsetEditor(dialog->ACG_ByteIN, 1);
  ASSERT_NE(combo, nullptr);
  // The pick is made in the open editor and left uncommitted, so OK must take it from there.
  combo->setCurrentIndex(combo->findText(QStringLiteral("454")));
  dialog->bitbtn1Click();
  EXPECT_TRUE(messages.boxes().empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Slave 5 was never edited, so each of its bytes is written as "None".
  EXPECT_EQ(Stored(), Offsets(Nodo(Row("454") + Row("17", "level"), Row("None")) +
                              Nodo(Row("None"), Row("None") + Row("None"))));
}

// An open drop-down that picks nothing leaves a text that is not one of its
// choices as it stands: a stored 12 over an array of 10 is shown, checked and
// written as 12.
TEST_F(OffsetsDialog, StoredPositionBeyondTheArraySize) {
  // The input array has 10 positions, so the drop-down offers None and 0..9, and 12 is not among
  // them.
  Write("pargen.xml", "<Par_Gen><DN_Num_Byte_IN>10</DN_Num_Byte_IN></Par_Gen>");
  Write("Net_Profi.xml", Network(Device("3", "1", "0", "M")));
  // ByteOUT is left empty because the slave has no output bytes; it is written back as a
  // self-closed tag.
  const std::string stored = Offsets(Nodo(Row("12"), ""));
  Write("DefOffset.xml", stored);
  Make(10);
  Open();
  EXPECT_EQ(dialog->ACG_ByteIN->Cells(1, 1), "12");
  // The editor is open, but no item is chosen before OK is pressed.
  ASSERT_NE(OpenOffsetEditor(dialog->ACG_ByteIN, 1), nullptr);
  dialog->bitbtn1Click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Stored(), "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"12\" Mnemonic=\"\"/></ByteIN><ByteOUT/>"
                      "</Nodo_DNET></Define_Offset>");
}

// Describes one refused OK: the variant, the two files and the single error text expected.
struct RefusedCase {
  const char* name;
  int variant;
  std::string network;
  std::string offsets;
  std::string message;
};
// Lets gtest print a case by its name.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class OffsetsDialogRefuses : public OffsetsDialog, public testing::WithParamInterface<RefusedCase> {};

// A bad position keeps the dialog open with one error box and writes nothing.
TEST_P(OffsetsDialogRefuses, AtOk) {
  Write("Net_Profi.xml", GetParam().network);
  Write("DefOffset.xml", GetParam().offsets);
  Make(GetParam().variant);
  Open();
  dialog->bitbtn1Click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(dialog->isVisible());
  // The file is compared with what was written before, so any write fails the check.
  EXPECT_EQ(Stored(), GetParam().offsets);
  dialog->reject();
}

// In TakenTwice, slave 3 byte 0 and slave 5 byte 2 both hold 7, and the box reports only that
// pair. The "None" and empty texts of slave 5's first two bytes are not reported. TakenTwiceV4
// repeats 9 across one slave's outputs, with variant 4's array name in the text. AtTheLimit puts
// 455, one past 0..454. NegativeV4 puts -5, below 0..499.
INSTANTIATE_TEST_SUITE_P(
    Positions, OffsetsDialogRefuses,
    testing::Values(
        RefusedCase{"TakenTwice", 10,
                    Network(Device("3", "1", "0", "A") + Device("4", "1", "0", "B") + Device("5", "3", "0", "C")),
                    Offsets(Nodo(Row("7"), "") + Nodo(Row("8"), "") + Nodo(Row("None") + Row("") + Row("7"), "")),
                    "Error in ByteIN! The same byte of DeviceNet is used in two bytes PROFIBUS.\n\r(First ID = 3 Byte "
                    "= 0, Second ID = 5 Byte = 2)"},
        RefusedCase{"TakenTwiceV4", 4, Network(Device("3", "0", "2", "A")), Offsets(Nodo("", Row("9") + Row("9"))),
                    "Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes PROFIBUS.\n\r(First ID = 3 "
                    "Byte = 0, Second ID = 3 Byte = 1)"},
        RefusedCase{"AtTheLimit", 10, Network(Device("3", "2", "0", "A")), Offsets(Nodo(Row("None") + Row("455"), "")),
                    "Error in ByteIN! Slave ID = 3 Byte = 1: the position 455 is outside 0..454."},
        RefusedCase{"NegativeV4", 4, Network(Device("8", "0", "1", "A")), Offsets(Nodo("", Row("-5"))),
                    "Error in ByteOUT! Slave ID = 8 Byte = 0: the position -5 is outside 0..499."}),
    [](const auto& info) { return std::string(info.param.name); });

// Describes one failing load: which file is replaced, its text, and a part the single box must
// contain.
struct LoadCase {
  const char* name;
  const char* file;
  std::string text;
  std::string message_part;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class OffsetsDialogLoad : public OffsetsDialog, public testing::WithParamInterface<LoadCase> {};

// A load that stops shows its error and the dialog does not open, through
// exec() and through show() alike; nothing is written.
TEST_P(OffsetsDialogLoad, StopsTheShow) {
  // The other files are valid, so the only fault is in the replaced one.
  Write("pargen.xml", "<Par_Gen/>");
  Write("Net_Profi.xml", kTwoSlaves);
  Write("DefOffset.xml", kTwoOffsets);
  Write(GetParam().file, GetParam().text);
  // Taken after the replacement, so in the DefOffset.xml cases the bad text is what must stay.
  const std::string before = Stored();
  Make(10);
  // A failed load makes exec return Rejected without leaving the dialog shown.
  EXPECT_EQ(dialog->exec(), QDialog::Rejected);
  ASSERT_EQ(messages.boxes().size(), 1u);
  EXPECT_NE(messages.boxes()[0].text.find(GetParam().message_part), std::string::npos) << messages.boxes()[0].text;
  EXPECT_FALSE(dialog->isVisible());
  // No slaves are kept from a load that stopped.
  EXPECT_TRUE(dialog->List_Slaves_DN.empty());

  // A second show loads again, raises a second box and does not stay visible.
  Open();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(messages.boxes().size(), 2u);
  // OK after a failed load writes nothing.
  dialog->bitbtn1Click();
  EXPECT_EQ(Stored(), before);
}

// Unclosed XML reports the file and a byte position. A field error names the file, the element's
// ordinal, the address where there is one, the field and the cause. Num_Inp is checked against
// 0..244.
INSTANTIATE_TEST_SUITE_P(
    Files, OffsetsDialogLoad,
    testing::Values(
        LoadCase{"PargenUnclosed", "pargen.xml", "<Par_Gen><DN_Num_Byte_IN>30</DN_Num_Byte_IN>",
                 "\"pargen.xml\", byte "},
        LoadCase{"NetworkUnclosed", "Net_Profi.xml", "<NETWORK_PROFIBUS><Device>", "\"Net_Profi.xml\", byte "},
        LoadCase{"NoModel", "Net_Profi.xml",
                 "<NETWORK_PROFIBUS><Device><ID>3</ID><Num_Inp>1</Num_Inp><Num_Out>1</Num_Out></Device>"
                 "</NETWORK_PROFIBUS>",
                 "\"Net_Profi.xml\", slave 1 at address 3, \"Model_N\": is missing"},
        LoadCase{"MinusOneInputs", "Net_Profi.xml", Network(Device("3", "-1", "1", "A")),
                 "\"Net_Profi.xml\", slave 1 at address 3, \"Num_Inp\": -1 is outside 0..244"},
        LoadCase{"NoByteIN", "DefOffset.xml", Offsets("<Nodo_DNET><ByteOUT/></Nodo_DNET>"),
                 "\"DefOffset.xml\", Nodo_DNET 1, \"ByteIN\": is missing"},
        LoadCase{"OffsetsUnclosed", "DefOffset.xml", "<Define_Offset><Nodo_DNET>", "\"DefOffset.xml\", byte "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffsetsDialog, CancelWritesNothingAndTheNextShowReloads) {
  Write("Net_Profi.xml", kTwoSlaves);
  Write("DefOffset.xml", kTwoOffsets);
  Make(10);
  Open();
  // Input byte 0 of slave 3 is changed from 3 to 99, and then dropped by Cancel.
  dialog->ACG_ByteIN->SetCells(1, 1, "99");
  dialog->P_Button->Btn_Cancel->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Stored(), kTwoOffsets);
  // The next show reads the file again, so the cell is back at 3.
  Open();
  EXPECT_EQ(dialog->ACG_ByteIN->Cells(1, 1), "3");
  dialog->reject();
}

TEST_F(OffsetsDialog, SaveFailureKeepsTheDialogOpen) {
  Write("Net_Profi.xml", kTwoSlaves);
  Make(10);
  Open();
  fs::create_directories(project.path() / "DefOffset.xml" / "inside");  // a folder cannot be replaced by the file
  dialog->bitbtn1Click();
  ASSERT_EQ(messages.boxes().size(), 1u);
  // The box names the file that could not be written.
  EXPECT_NE(messages.boxes()[0].text.find("DefOffset.xml"), std::string::npos) << messages.boxes()[0].text;
  EXPECT_TRUE(dialog->isVisible());
  dialog->reject();
}

// The byte grids take another slave's bytes from the Offset cell of byte 0:
// the cell of the slave before does not carry over, so Tab, Tab and typing
// after a change of slave by the keys fill bytes 0 and 1. Real keys.
TEST_F(OffsetsDialog, AnotherSlavesBytesStartAtByte0) {
  Write("Net_Profi.xml", Network(Device("3", "52", "3", "Big") + Device("5", "6", "2", "Small")));
  Make(10);
  // The real keys below need the dialog shown and active.
  ASSERT_TRUE(test_support::ShownActive(dialog.get()));
  // On show, the focus is in the slave list.
  ASSERT_EQ(GridOf(QApplication::focusWidget()), dialog->ACG_DN_Slaves);
  StringGrid* in = dialog->ACG_ByteIN;
  // Two Tabs move the focus from the slave list into the input grid, landing on the Offset cell of
  // byte 0.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(GridOf(QApplication::focusWidget()), in);
  EXPECT_EQ(std::pair(in->SelectedCol(), in->SelectedRow()), std::pair(1, 1));
  // Four rows down reaches byte 4 of slave 3.
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Down);
  EXPECT_EQ(std::pair(in->SelectedCol(), in->SelectedRow()), std::pair(1, 5)) << "byte 4 of slave 3";

  // Back to the slaves, the next one by the keys.
  Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  // These two backward steps return the focus to the slave list.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(GridOf(QApplication::focusWidget()), dialog->ACG_DN_Slaves);
  // Down selects slave 5 from the keys.
  Key(Qt::Key_Down);
  EXPECT_EQ(dialog->Slave_Before_Select, 1);
  // Holds the header plus slave 5's 6 input bytes.
  ASSERT_EQ(in->RowCount(), 7);
  EXPECT_EQ(std::pair(in->SelectedCol(), in->SelectedRow()), std::pair(1, 1)) << "slave 5 from byte 0";
  EXPECT_EQ(std::pair(dialog->ACG_ByteOUT->SelectedCol(), dialog->ACG_ByteOUT->SelectedRow()), std::pair(1, 1));
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(GridOf(QApplication::focusWidget()), in);
  // Each Tab goes from Offset to Mnemonic, and then on to the next byte's Offset. The four texts
  // therefore fill bytes 0 and 1: 12 "ab" and 13 "cd".
  for (const char* typed : {"12", "ab", "13", "cd"}) {
    Type(typed);
    Key(Qt::Key_Tab);
  }
  EXPECT_EQ(Column(in, 1), (std::vector<std::string>{"12", "13", "None", "None", "None", "None"}));
  EXPECT_EQ(Column(in, 2), (std::vector<std::string>{"ab", "cd", "", "", "", ""}));

  // Back to slave 3 by a click: its bytes from byte 0 too; slave 5 keeps the typing.
  ClickCell(dialog->ACG_DN_Slaves, 2, 1);
  EXPECT_EQ(dialog->Slave_Before_Select, 0);
  // Column 2 of row 1 is slave 3. Its 52 bytes were never set, so all of them show "None".
  ASSERT_EQ(in->RowCount(), 53);
  EXPECT_EQ(std::pair(in->SelectedCol(), in->SelectedRow()), std::pair(1, 1));
  EXPECT_EQ(Column(in, 1), std::vector<std::string>(52, "None"));
  // Back on slave 5, the typed positions were kept.
  ClickCell(dialog->ACG_DN_Slaves, 0, 2);
  EXPECT_EQ(Column(in, 1), (std::vector<std::string>{"12", "13", "None", "None", "None", "None"}));

  // A drag from slave 5 to slave 3 changes the slave as a click does.
  QTableView* slaves = dialog->ACG_DN_Slaves->View();
  // Model row 1 is slave 5 and model row 0 is slave 3, so the press, move and release end on slave
  // 3.
  const QPoint from = slaves->visualRect(slaves->model()->index(1, 1)).center();
  const QPoint to = slaves->visualRect(slaves->model()->index(0, 1)).center();
  QTest::mousePress(slaves->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(slaves->viewport(), to);
  QTest::mouseRelease(slaves->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(dialog->Slave_Before_Select, 0);
  EXPECT_EQ(in->RowCount(), 53);

  // Closed with the focus in a byte grid, opened again: the focus is in the
  // slave list, slave 3 current, its bytes from byte 0.
  ClickCell(in, 2, 3);
  // The focus was put in a byte grid, at byte 1's Mnemonic, before this close.
  dialog->reject();
  // Shown again after reject; the focus and the byte selection start over.
  ASSERT_TRUE(test_support::ShownActive(dialog.get()));
  EXPECT_EQ(GridOf(QApplication::focusWidget()), dialog->ACG_DN_Slaves);
  EXPECT_EQ(dialog->ACG_DN_Slaves->SelectedRow(), 1);
  EXPECT_EQ(std::pair(in->SelectedCol(), in->SelectedRow()), std::pair(1, 1));
  dialog->reject();
}

// Every opening on "Byte IN", whichever page the one before was closed on, by
// Cancel or by OK: Tab, Tab from the slave list and typing land in the input
// bytes. Real keys and clicks.
TEST_F(OffsetsDialog, EveryOpeningOnByteIn) {
  Write("Net_Profi.xml", kTwoSlaves);
  Make(4);
  // Cancel comes first, then OK. Each round closes from the Byte OUT page and opens the dialog
  // again.
  for (QPushButton* close : {dialog->P_Button->Btn_Cancel, dialog->P_Button->Btn_OK}) {
    const std::string where = "after " + U(close->text());
    ASSERT_TRUE(test_support::ShownActive(dialog.get())) << where;
    QTabBar* bar = dialog->PageControl1->tabBar();
    // The second tab, Byte OUT, is chosen by a mouse click on the tab bar.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    ASSERT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet2) << where;
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_FALSE(dialog->isVisible()) << where;

    // The next opening must be back on TabSheet1, Byte IN.
    ASSERT_TRUE(test_support::ShownActive(dialog.get())) << where;
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet1) << where;
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(GridOf(QApplication::focusWidget()), dialog->ACG_ByteIN) << where;
    // "7" goes in the Offset of byte 0 and "in" in its Mnemonic.
    for (const char* typed : {"7", "in"}) {
      Type(typed);
      Key(Qt::Key_Tab);
    }
    EXPECT_EQ(dialog->ACG_ByteIN->Cells(1, 1), "7") << where;
    EXPECT_EQ(dialog->ACG_ByteIN->Cells(2, 1), "in") << where;
    EXPECT_EQ(Column(dialog->ACG_ByteOUT, 1), std::vector<std::string>{"None"}) << where;
    EXPECT_EQ(Column(dialog->ACG_ByteOUT, 2), std::vector<std::string>{""}) << where;
    // Closed so the next round, or the end of the test, starts with the dialog hidden.
    dialog->reject();
  }
}

}  // namespace
