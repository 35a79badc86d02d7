// "Tisk poukázek…": what opens the dialog, the count and the preview, and the batch that the
// print dialog's OK issues onto the share and the list.
#include <gtest/gtest.h>

#include "admin_fixture.h"

namespace sentavo::admin::test {
namespace {

using Msgs = std::vector<Message>;
using Names = std::vector<std::string>;

class Vouchers : public AdminTest {
 protected:
  void SetUp() override {
    // The issued-codes list starts with one code, so counts checked later are one above the batch
    // size.
    files.Put(kCodesDat, std::string("stary\r\n"));
    StartLoggedIn();
    creation().OnTypKoduChanged(0);
    creation().OnBudgetButton(2);
  }
  const VoucherDialog& dialog() { return creation().vouchers(); }
  Names Printed() {
    Names names;
    for (const Voucher& v : dialog().printed.vouchers) names.push_back(v.code);
    return names;
  }
};

TEST_F(Vouchers, TheDialogOpensOnlyForSettingsThatCanBeIssued) {
  creation().OnTypKoduChanged(std::nullopt);
  creation().OnTiskPoukazek();
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kChooseCodeType)});
  EXPECT_FALSE(dialog().open);
  creation().OnTypKoduChanged(1);
  // The establishment is checked before the dialog opens, because every voucher prints it.
  settings().OnProvozChanged("Kavárna ☕");  // no Windows-1250 for the cup
  creation().OnTiskPoukazek();
  EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kUnstorableText)});
  EXPECT_FALSE(dialog().open);
  settings().OnProvozChanged("Kavárna U Lípy");
  creation().OnTiskPoukazek();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  EXPECT_TRUE(dialog().open);
  creation().OnVoucherDialogClosed();
  EXPECT_FALSE(dialog().open);
}

TEST_F(Vouchers, TheCountLiesFrom1To500AndThePreviewIsTheFirstPage) {
  creation().OnTiskPoukazek();
  EXPECT_EQ(dialog().count, 10);
  // Zero, over 500, empty, trailing text, negative and 1000 all clear the count, show the range
  // text, and stop printing.
  for (const char* bad : {"0", "501", "", "1x", "-3", "1000"}) {
    creation().OnPocetPoukazekChanged(bad);
    EXPECT_EQ(dialog().count, std::nullopt) << bad;
    EXPECT_EQ(dialog().info, text::kVoucherCountRange);
    creation().OnVoucherPrint();
    EXPECT_EQ(Messages(Taken()), Msgs{Error(text::kVoucherCountRange)});
  }
  // Spaces around the number are ignored.
  creation().OnPocetPoukazekChanged(" 500 ");
  // Ten vouchers fit on an A4 page, and pages round up: 500 needs 50, 3 needs 1, 25 needs 3.
  EXPECT_EQ(dialog().info, "Poukázek: 500, stran A4: 50");
  creation().OnPocetPoukazekChanged("3");
  EXPECT_EQ(dialog().info, "Poukázek: 3, stran A4: 1");
  ASSERT_EQ(dialog().preview.vouchers.size(), 3u);
  creation().OnPocetPoukazekChanged("25");
  EXPECT_EQ(dialog().info, "Poukázek: 25, stran A4: 3");
  const VoucherSheet& preview = dialog().preview;
  EXPECT_EQ(preview.establishment, "Kavárna U Lípy");
  // The preview holds only the first page, at most ten vouchers.
  ASSERT_EQ(preview.vouchers.size(), 10u);
  EXPECT_EQ(preview.vouchers[0].seconds, 7200);
  EXPECT_EQ(preview.vouchers[0].validTo, "15.3.2026 9:26:53");  // a day on, as the pickers say
  EXPECT_NE(preview.vouchers[0].code, preview.vouchers[1].code);
  EXPECT_EQ(files.ListFiles(kShare).size(), 0u);  // a preview issues nothing
}

// The preview shows the names the batch will issue: drawn ahead, kept, and issued first.
TEST_F(Vouchers, TheBatchIssuesTheNamesItsPreviewShowedThenDrawsOn) {
  // The fixture's name source hands out these three names first.
  names.batch = {"111111111111", "222222222222", "333333333333"};
  creation().OnTiskPoukazek();
  creation().OnPocetPoukazekChanged("2");
  const auto shown = [this] {
    Names codes;
    for (const Voucher& v : dialog().preview.vouchers) codes.push_back(v.code);
    return codes;
  };
  EXPECT_EQ(shown(), (Names{"111111111111", "222222222222"}));
  creation().OnPocetPoukazekChanged("12");  // the first page: ten names, the same two first
  const Names preview = shown();
  ASSERT_EQ(preview.size(), 10u);
  EXPECT_EQ(Names(preview.begin(), preview.begin() + 3),
            (Names{"111111111111", "222222222222", "333333333333"}));
  creation().OnVoucherPrint();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  const Names printed = Printed();
  ASSERT_EQ(printed.size(), 12u);
  // The batch issues the ten previewed names first, then draws the other two.
  EXPECT_EQ(Names(printed.begin(), printed.begin() + 10), preview);
  EXPECT_EQ(printed.back(), "900000000009");
  // The next preview shows names drawn after the batch's.
  EXPECT_EQ(shown().front(), "900000000010");
}

TEST_F(Vouchers, PrintingIssuesTheCountNeverOverACodeAndAppendsThemAll) {
  creation().OnTiskPoukazek();
  creation().OnPocetPoukazekChanged("25");
  // The name the batch would draw first is taken already: it is drawn again, and the code that
  // has it stays as it was.
  const std::string taken = dialog().preview.vouchers[0].code;
  // A code file with the first previewed name already exists on the share.
  files.Put(kShare + taken + ".dat", std::string("jiný kód"));
  const std::string second = dialog().preview.vouchers[1].code;

  creation().OnVoucherPrint();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  const Names printed = Printed();
  ASSERT_EQ(printed.size(), 25u);
  // That name is skipped, so the batch starts with the preview's second name.
  EXPECT_EQ(printed[0], second);
  EXPECT_EQ(files.Text(kShare + taken + ".dat"), "jiný kód");
  // The list keeps its earlier line, and each issued code is appended with CRLF.
  std::string list = "stary\r\n";
  for (const std::string& name : printed) {
    EXPECT_NE(name, taken);
    const auto record = CodeFile(name);
    ASSERT_TRUE(record) << name;
    EXPECT_EQ(record->secondsLeft, 7200);
    EXPECT_EQ(record->establishment, "Kavárna U Lípy");
    list += name + "\r\n";
  }
  EXPECT_EQ(files.Text(kCodesDat), list);
  // 1 earlier code + 25 issued.
  EXPECT_EQ(issued().view().vydane.size(), 26u);
  EXPECT_EQ(dialog().printed.vouchers[0].validTo, "15.3.2026 9:26:53");

  // nullopt means the print job succeeded; the message reports the count, and the printed batch is
  // cleared.
  creation().OnVouchersPrinted(std::nullopt);
  EXPECT_EQ(Messages(Taken()),
            Msgs{Info("Vytištěno poukázek: 25. Jejich kódy jsou v seznamu vydaných kódů.")});
  EXPECT_TRUE(dialog().printed.vouchers.empty());
  // The next batch's preview shows the names it will draw, not those just issued.
  EXPECT_EQ(std::find(printed.begin(), printed.end(), dialog().preview.vouchers[0].code),
            printed.end());
}

TEST_F(Vouchers, ABatchShowsInTheIssuedCodesAsTheSearchFiltersThem) {
  issued().OnHledatChanged("7");
  creation().OnTiskPoukazek();
  creation().OnPocetPoukazekChanged("40");
  creation().OnVoucherPrint();
  EXPECT_EQ(Messages(Taken()), Msgs{});
  // 1 earlier code + 40 issued.
  ASSERT_EQ(issued().view().vydane.size(), 41u);
  Names shown, expected;
  for (std::size_t row = 0; row < issued().view().RowCount(); ++row)
    shown.emplace_back(issued().view().Row(row));
  for (const std::string& name : issued().view().vydane.ToStrings()) {
    if (name.find('7') != std::string::npos) expected.push_back(name);
  }
  EXPECT_FALSE(expected.empty());
  // Shown rows are exactly the listed names containing '7', in list order.
  EXPECT_EQ(shown, expected);
}

TEST_F(Vouchers, ABatchCutOffKeepsTheCodesWrittenOnTheListAndSaysWhere) {
  creation().OnTiskPoukazek();
  creation().OnPocetPoukazekChanged("5");
  const std::string third = dialog().preview.vouchers[2].code;
  files.FailReplace(kShare + third + ".dat", io::kDiskFull);
  creation().OnVoucherPrint();
  // The batch stops at the failing file; the message names it and says how many codes were issued
  // and listed before it.
  EXPECT_EQ(Messages(Taken()), Msgs{Error("Kódy nelze vydat: " + kShare + third +
                                          ".dat: Disk full. Vydáno a zapsáno "
                                          "do seznamu: 2.")});
  ASSERT_EQ(Printed().size(), 2u);
  EXPECT_EQ(files.Text(kCodesDat), "stary\r\n" + Printed()[0] + "\r\n" + Printed()[1] + "\r\n");
  // A failed print job reports its error text, and the codes already issued stay in the list.
  creation().OnVouchersPrinted("kód chyby 5");
  EXPECT_EQ(Messages(Taken()),
            Msgs{Error("Tisk se nezdařil (kód chyby 5). Vydané kódy (2) jsou v seznamu vydaných "
                       "kódů.")});

  // A share that is not there issues nothing.
  settings().OnServercestaChanged("\\\\server\\jinde\\");
  creation().OnVoucherPrint();
  EXPECT_EQ(Messages(Taken()).size(), 1u);
  EXPECT_TRUE(Printed().empty());
  // Still 1 earlier code + the 2 issued before the cut-off.
  EXPECT_EQ(issued().view().vydane.size(), 3u);
}

TEST_F(Vouchers, NoPrinterIsSaidAndSoIsAJobThatDoesNotStart) {
  // An empty text means no printer is installed; any other text is the error that kept the job
  // from starting.
  creation().OnPrinterUnavailable("");
  EXPECT_EQ(Messages(Taken()),
            Msgs{Error("Není nainstalována žádná tiskárna. Žádný kód nebyl vydán.")});
  creation().OnPrinterUnavailable("kód chyby 1801");
  EXPECT_EQ(Messages(Taken()),
            Msgs{Error("Tisk nelze zahájit (kód chyby 1801). Žádný kód nebyl vydán.")});
}

}  // namespace
}  // namespace sentavo::admin::test
