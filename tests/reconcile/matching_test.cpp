// Person matching between the individual data and the named list.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::AddPerson;
using test::Day;
using test::PeriodSpec;

// Spans the whole of 2010 and sets only the basis, leaving code empty and rate at 1.0.
PeriodSpec Year2010(std::string basis) {
    return {.start = Day(1, 1), .end = Day(31, 12), .basis = std::move(basis)};
}

// Names are compared after joining surname, first name and patronymic, exactly and with letter
// case. "split differently" joins to the same letters in both cases: ИВАНОВ+ИВАН and ИВАНО+ВИВАН
// both give ИВАНОВИВАН. "one name longer" differs only by a trailing letter, which still counts.
TEST(PersonMatching, NamesCompareJoined) {
    struct Case {
        const char* name;
        test::PersonSpec insured;
        test::PersonSpec beneficiary;
        bool mismatch;
    };
    const Case cases[] = {
        {"same names", {.insuranceNumber = "001"}, {.insuranceNumber = "001"}, false},
        {"split differently",
         {.insuranceNumber = "001", .surname = "ИВАНОВ", .firstName = "ИВАН"},
         {.insuranceNumber = "001", .surname = "ИВАНО", .firstName = "ВИВАН"},
         false},
        {"other patronymic",
         {.insuranceNumber = "001"},
         {.insuranceNumber = "001", .patronymic = "ПЕТРОВИЧ"},
         true},
        {"letter case",
         {.insuranceNumber = "001"},
         {.insuranceNumber = "001", .firstName = "Иван"},
         true},
        {"all of it in the surname",
         {.insuranceNumber = "001",
          .surname = "ИВАНОВИВАНИВАНОВИЧ",
          .firstName = "",
          .patronymic = ""},
         {.insuranceNumber = "001"},
         false},
        {"same length, last letter differs",
         {.insuranceNumber = "001", .surname = "ИВАНО", .firstName = "ВИВАН"},
         {.insuranceNumber = "001", .patronymic = "ИВАНОВИЩ"},
         true},
        {"same length, other letters across the split",
         {.insuranceNumber = "001", .surname = "ИВАНОВИ", .firstName = "ВАН"},
         {.insuranceNumber = "001",
          .surname = "ИВАНОВ",
          .firstName = "ИВАН",
          .patronymic = "ИВАНОВИЧ"},
         false},
        {"one name longer",
         {.insuranceNumber = "001", .patronymic = "ИВАНОВИЧА"},
         {.insuranceNumber = "001"},
         true},
    };
    // Each case builds a fresh enterprise in which the persons share number 001.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enterprise enterprise;
        AddPerson(enterprise.insuredPersons, c.insured);
        Person& beneficiary = AddPerson(enterprise.beneficiaries, c.beneficiary);
        ReconciliationResult result;
        Reconcile(result, enterprise, 2010);
        EXPECT_EQ(result.nameMismatches.size(), c.mismatch ? 1u : 0u);
        // Persons pair by insurance number alone, so even a name mismatch leaves the beneficiary
        // matched and both unmatched lists empty.
        EXPECT_TRUE(beneficiary.inIndividualData);
        EXPECT_TRUE(result.personsNotInNamedList.empty());
        EXPECT_TRUE(result.personsNotInIndividualData.empty());
    }
}

// Insured 002 pairs with the second beneficiary. Insured 001 and 004 have no partner, and they are
// reported in insured-list order. Beneficiary 003 has no insured partner.
TEST(PersonMatching, UnmatchedPersonsOnBothSides) {
    Enterprise enterprise;
    Person& onlyIs =
        AddPerson(enterprise.insuredPersons, {.insuranceNumber = "001",
                                              .periods = {Year2010("27-1"), Year2010("27-2")},
                                              .packLabel = "PACK",
                                              .numberInPack = 3});
    AddPerson(enterprise.insuredPersons, {.insuranceNumber = "002"});
    AddPerson(enterprise.insuredPersons, {.insuranceNumber = "004"});  // no periods
    AddPerson(enterprise.beneficiaries, {.insuranceNumber = "003", .periods = {Year2010("27-3")}});
    AddPerson(enterprise.beneficiaries, {.insuranceNumber = "002"});
    // beneficiaries[0] is person 003, the first one added. The reference is taken once both
    // beneficiaries exist and points at the heap object.
    Person& onlyList = *enterprise.beneficiaries[0];

    ReconciliationResult result;
    Reconcile(result, enterprise, 2010);

    ASSERT_EQ(result.personsNotInNamedList.size(), 2u);
    const UnmatchedPerson& first = result.personsNotInNamedList[0];
    EXPECT_EQ(first.insuranceNumber, "001");
    EXPECT_EQ(first.packLabel, "PACK");
    EXPECT_EQ(first.numberInPack, 3);
    ASSERT_EQ(first.periods.size(), 2u);
    // Each finding holds pointers to the person's own WorkPeriod objects, so the comparison is by
    // address.
    EXPECT_EQ(first.periods[0], &onlyIs.periods[0]);  // the person's own periods
    EXPECT_EQ(first.periods[1], &onlyIs.periods[1]);
    EXPECT_EQ(result.personsNotInNamedList[1].insuranceNumber, "004");
    EXPECT_TRUE(result.personsNotInNamedList[1].periods.empty());

    ASSERT_EQ(result.personsNotInIndividualData.size(), 1u);
    EXPECT_EQ(result.personsNotInIndividualData[0].insuranceNumber, "003");
    // Beneficiary specs here set no pack label, so the finding carries the empty default.
    EXPECT_EQ(result.personsNotInIndividualData[0].packLabel, "");
    ASSERT_EQ(result.personsNotInIndividualData[0].periods.size(), 1u);
    EXPECT_EQ(result.personsNotInIndividualData[0].periods[0], &onlyList.periods[0]);
    EXPECT_FALSE(onlyList.inIndividualData);
}

// Corrective mode suppresses only the beneficiary side. Insured 001 still has no partner and is
// still reported.
TEST(PersonMatching, CorrectiveModeSkipsBeneficiariesWithoutIndividualData) {
    Enterprise enterprise;
    AddPerson(enterprise.insuredPersons, {.insuranceNumber = "001"});
    AddPerson(enterprise.beneficiaries, {.insuranceNumber = "003"});
    ReconciliationResult result;
    result.correctivePensionMode = true;
    Reconcile(result, enterprise, 2010);
    EXPECT_TRUE(result.personsNotInIndividualData.empty());
    ASSERT_EQ(result.personsNotInNamedList.size(), 1u);
    EXPECT_EQ(result.personsNotInNamedList[0].insuranceNumber, "001");
}

// The readers never keep a number twice; should it happen, the first
// beneficiary is the partner, as a front-to-back search would find it.
TEST(PersonMatching, FirstBeneficiaryOfANumberIsThePartner) {
    // Both beneficiaries carry number 001. Only the first pairs with the insured person, and its
    // names are equal, so there is no name mismatch. The second is left unmatched and reported;
    // its short name is the surname plus two initials because its patronymic is not empty.
    Enterprise enterprise;
    AddPerson(enterprise.insuredPersons, {.insuranceNumber = "001"});
    Person& first = AddPerson(enterprise.beneficiaries, {.insuranceNumber = "001"});
    Person& second =
        AddPerson(enterprise.beneficiaries, {.insuranceNumber = "001", .surname = "ПЕТРОВ"});
    ReconciliationResult result;
    Reconcile(result, enterprise, 2010);
    EXPECT_TRUE(first.inIndividualData);
    EXPECT_FALSE(second.inIndividualData);
    EXPECT_TRUE(result.nameMismatches.empty());
    ASSERT_EQ(result.personsNotInIndividualData.size(), 1u);
    EXPECT_EQ(result.personsNotInIndividualData[0].shortName, "ПЕТРОВ И.И.");
}

}  // namespace
}  // namespace veltran
