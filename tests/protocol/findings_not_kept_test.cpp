// A protocol comes out the same whether the findings of comparing periods of
// equal dates were kept or made again as it is printed, and whether it is
// built whole or handed on in pieces.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "protocol/protocol_text.h"
#include "protocol_test_util.h"
#include "reconcile/builders.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::AddPerson;
using test::PeriodSpec;
using test::PersonSpec;

// Persons on both sides with many periods of few dates, codes, rates and
// worked times, so that every kind of finding turns up many times.
Enterprise RandomEnterprise(unsigned seed) {
    // Seeding the generator makes the enterprise depend only on the seed, so two calls with one
    // seed give equal enterprises; the test reconciles two such copies and expects the same
    // protocol from both.
    std::mt19937 random(seed);
    Enterprise enterprise;
    enterprise.registrationNumber = "066-019-000001";
    enterprise.individualDataFiles = {"PACK.XML"};
    enterprise.listFile = "LIST.XML";
    const char* bases[] = {"27-1", "28-ГД", "27-ПД"};
    // The empty code is one of three equal choices, so about a third of the periods have no
    // position code.
    const char* codes[] = {"", "1010100А", "2020200Б"};
    const double rates[] = {0.5, 1, 1.5};
    const int worked[] = {0, 1, 3};
    auto periods = [&](int count) {
        std::vector<PeriodSpec> list;
        for (int i = 0; i < count; ++i) {
            PeriodSpec p;
            // Each start is one of three neighbouring values and every end is 30 after its start,
            // so many periods share exact dates and their comparison turns up findings many times.
            p.start = 40179 + static_cast<int>(random() % 3);
            p.end = p.start + 30;
            p.basis = bases[random() % 3];
            p.positionCode = codes[random() % 3];
            p.rate = rates[random() % 3];
            p.workedMonths = worked[random() % 3];
            p.workedDays = worked[random() % 3];
            list.push_back(p);
        }
        return list;
    };
    for (int person = 0; person < 6; ++person) {
        PersonSpec fields;
        fields.insuranceNumber = "001-001-001 0" + std::to_string(person);
        fields.packLabel = "PACK";
        fields.numberInPack = person + 1;
        // The two sides of a person draw their period counts separately, each from 5 to 34, so the
        // insured person and the beneficiary seldom match.
        fields.periods = periods(5 + static_cast<int>(random() % 30));
        AddPerson(enterprise.insuredPersons, fields);
        fields.periods = periods(5 + static_cast<int>(random() % 30));
        AddPerson(enterprise.beneficiaries, fields);
    }
    test::BuildAllPeriodsByCode(enterprise);
    return enterprise;
}

// Keeps each Write call as its own piece, so the test can check that pieces are handed on only at
// line ends and that they join to the whole page.
struct Pieces : ProtocolSink {
    std::vector<std::string> pieces;
    void Write(std::string_view utf8) override { pieces.emplace_back(utf8); }
};

TEST(FindingsNotKept, PrintAsIfKeptAndStreamAsIfWhole) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        for (const int year : {2009, 2010}) {
            Enterprise keptSide = RandomEnterprise(seed);
            Enterprise droppedSide = RandomEnterprise(seed);
            ReconciliationResult kept, dropped;
            // Only the dropped result gets a limit of 1 on each period finding list, and this is
            // set before Reconcile runs; the kept result keeps every finding.
            ForEachPeriodFindingList([&](auto list) { (dropped.*list).SetLimit(1); });
            Reconcile(kept, keptSide, year);
            Reconcile(dropped, droppedSide, year);

            int notKept = 0;
            ForEachPeriodFindingList([&](auto list) {
                ASSERT_TRUE((kept.*list).Kept());
                // Sizes must agree even for a list that did not keep its findings, so the count
                // survives the limit.
                EXPECT_EQ((kept.*list).size(), (dropped.*list).size());
                if (!(dropped.*list).Kept()) ++notKept;
            });
            // At least one list must have gone unkept; otherwise both results would be kept and
            // the comparison would show nothing.
            EXPECT_GT(notKept, 0) << "seed " << seed;

            for (const PeriodMode mode : {PeriodMode::Boundary, PeriodMode::Actual}) {
                const ProtocolPage whole =
                    BuildProtocolText(mode, DataKind::Initial, keptSide, kept, year, "01.02.2011");
                const ProtocolPage replayed = BuildProtocolText(
                    mode, DataKind::Initial, droppedSide, dropped, year, "01.02.2011");
                SCOPED_TRACE("seed " + std::to_string(seed) + ", year " + std::to_string(year));
                test::ExpectLines(test::SplitCrLf(replayed.text), test::SplitCrLf(whole.text));
                // Stops at the first failing page, so one mismatch does not repeat for every later
                // mode, year and seed.
                if (HasFailure()) return;
                EXPECT_EQ(replayed.tally.tables.size(), whole.tally.tables.size());

                Pieces sink;
                WriteProtocolText(sink, mode, DataKind::Initial, droppedSide, dropped, year,
                                  "01.02.2011");
                std::string joined;
                for (const std::string& piece : sink.pieces) {
                    // A piece ending inside a line would mean the sink had been handed half a
                    // line.
                    ASSERT_TRUE(piece.ends_with("\r\n")) << "a piece ends within a line";
                    joined += piece;
                }
                EXPECT_TRUE(joined == whole.text) << "the pieces differ from the whole text";
            }
        }
    }
}

}  // namespace
}  // namespace veltran
