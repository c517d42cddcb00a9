// Person matching between the individual data and the named list.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::AddPerson;
using test::Day;
using test::PeriodSpec;

PeriodSpec Year2010(std::string osnLgot) {
    return {.DateBeg = Day(1, 1), .DateEnd = Day(31, 12), .OsnLgot = std::move(osnLgot)};
}

TEST(PersonMatching, NamesCompareJoined) {
    struct Case {
        const char* name;
        test::PersonSpec isPerson;
        test::PersonSpec beneficiary;
        bool mismatch;
    };
    const Case cases[] = {
        {"same names", {.StrahNomer = "001"}, {.StrahNomer = "001"}, false},
        {"split differently",
         {.StrahNomer = "001", .Familia = "ИВАНОВ", .Imya = "ИВАН"},
         {.StrahNomer = "001", .Familia = "ИВАНО", .Imya = "ВИВАН"},
         false},
        {"other patronymic",
         {.StrahNomer = "001"},
         {.StrahNomer = "001", .Otchestvo = "ПЕТРОВИЧ"},
         true},
        {"letter case", {.StrahNomer = "001"}, {.StrahNomer = "001", .Imya = "Иван"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPredpr predpr;
        AddPerson(predpr.LgotnikiIS, c.isPerson);
        TLgotnik& beneficiary = AddPerson(predpr.LgotnikiPerech, c.beneficiary);
        TVeltran result;
        Reconcile(result, predpr, 2010);
        EXPECT_EQ(result.NameMismatches.size(), c.mismatch ? 1u : 0u);
        EXPECT_TRUE(beneficiary.InIS);
        EXPECT_TRUE(result.PersonsNotInNamedList.empty());
        EXPECT_TRUE(result.PersonsNotInIs.empty());
    }
}

TEST(PersonMatching, UnmatchedPersonsOnBothSides) {
    TPredpr predpr;
    TLgotnik& onlyIs =
        AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001",
                                      .Periods = {Year2010("27-1"), Year2010("27-2")},
                                      .Pachka = "PACK",
                                      .NomerVPachke = 3});
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "002"});
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "004"});  // no periods
    AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "003", .Periods = {Year2010("27-3")}});
    AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "002"});
    TLgotnik& onlyList = *predpr.LgotnikiPerech[0];

    TVeltran result;
    Reconcile(result, predpr, 2010);

    ASSERT_EQ(result.PersonsNotInNamedList.size(), 2u);
    const TRezStrahOsnKod& first = result.PersonsNotInNamedList[0];
    EXPECT_EQ(first.StrahNomer, "001");
    EXPECT_EQ(first.Pachka, "PACK");
    EXPECT_EQ(first.NomerVPachke, 3);
    ASSERT_EQ(first.Periods.size(), 2u);
    EXPECT_EQ(first.Periods[0], onlyIs.Periods[0].get());  // the person's own periods
    EXPECT_EQ(first.Periods[1], onlyIs.Periods[1].get());
    EXPECT_EQ(result.PersonsNotInNamedList[1].StrahNomer, "004");
    EXPECT_TRUE(result.PersonsNotInNamedList[1].Periods.empty());

    ASSERT_EQ(result.PersonsNotInIs.size(), 1u);
    EXPECT_EQ(result.PersonsNotInIs[0].StrahNomer, "003");
    EXPECT_EQ(result.PersonsNotInIs[0].Pachka, "");
    ASSERT_EQ(result.PersonsNotInIs[0].Periods.size(), 1u);
    EXPECT_EQ(result.PersonsNotInIs[0].Periods[0], onlyList.Periods[0].get());
    EXPECT_FALSE(onlyList.InIS);
}

TEST(PersonMatching, CorrectiveModeSkipsBeneficiariesWithoutIndividualData) {
    TPredpr predpr;
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001"});
    AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "003"});
    TVeltran result;
    result.KorrPensMode = true;
    Reconcile(result, predpr, 2010);
    EXPECT_TRUE(result.PersonsNotInIs.empty());
    ASSERT_EQ(result.PersonsNotInNamedList.size(), 1u);
    EXPECT_EQ(result.PersonsNotInNamedList[0].StrahNomer, "001");
}

// The readers never keep a number twice; should it happen, the first
// beneficiary is the partner, as a front-to-back search would find it.
TEST(PersonMatching, FirstBeneficiaryOfANumberIsThePartner) {
    TPredpr predpr;
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001"});
    TLgotnik& first = AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "001"});
    TLgotnik& second = AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "001", .Familia = "ПЕТРОВ"});
    TVeltran result;
    Reconcile(result, predpr, 2010);
    EXPECT_TRUE(first.InIS);
    EXPECT_FALSE(second.InIS);
    EXPECT_TRUE(result.NameMismatches.empty());
    ASSERT_EQ(result.PersonsNotInIs.size(), 1u);
    EXPECT_EQ(result.PersonsNotInIs[0].Fio, "ПЕТРОВ И.И.");
}

}  // namespace
}  // namespace veltran
