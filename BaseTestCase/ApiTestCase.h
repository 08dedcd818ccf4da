#pragma once

// The suite of the program's REST client against a live integration server (registry "Api").
// Every test works on the server client "APITestCase", which setUp makes the program's
// current client. testFolder, testProject and testPortfolio form a chain on the server: the
// folders and projects one leaves, the next one uses, and testPortfolio removes them.
#include <cppunit/TestCase.h>
#include <cppunit/extensions/HelperMacros.h>

class CApiTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CApiTestCase);
    CPPUNIT_TEST(testReference);
    CPPUNIT_TEST(testFolder);
    CPPUNIT_TEST(testProject);
    CPPUNIT_TEST(testPortfolio);
    CPPUNIT_TEST(testPortfolioLebenszyklus);
    CPPUNIT_TEST(testSammelprojektLebenszyklus);
    CPPUNIT_TEST(testFehlermeldungTexte);
    CPPUNIT_TEST(testUploadZuGross);
    CPPUNIT_TEST(testBulkZuGross);
    CPPUNIT_TEST(testFehlermeldungEnvelope);
    CPPUNIT_TEST(testSperrkonfliktListe);
    CPPUNIT_TEST(testSperrkonfliktEinzeln);
    CPPUNIT_TEST(testSpracheDesClients);
    CPPUNIT_TEST(testSpracheDerAntwort);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override;
    void tearDown() override;

    void testReference();
    void testFolder();
    void testProject();
    void testPortfolio();
    void testPortfolioLebenszyklus();
    void testSammelprojektLebenszyklus();
    void testFehlermeldungTexte();
    void testUploadZuGross();
    void testBulkZuGross();
    void testFehlermeldungEnvelope();
    void testSperrkonfliktListe();
    void testSperrkonfliktEinzeln();
    void testSpracheDesClients();
    void testSpracheDerAntwort();

    // One portfolio through its life on the server: created, configured with a new folder
    // and Project1 and Project2, renamed with only Project1 left, deleted; its projects stay.
    // The portfolio and the folder are removed also when an assertion fails on the way.
    void PortfolioLifecycle(bool bCombine);
};
