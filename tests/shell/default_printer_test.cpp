// The default printer that the main window takes from WIN.INI at start-up.
#include "print/printer_setup.h"

#include "new_process.h"
#include "platform_runtime.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(DeviceString, SplitsDeviceDriverAndPort) {
  struct Case {
    const char* text;
    BOOL add_extension;
    const char* device;
    const char* driver;
    const char* port;
  } cases[] = {
      {"PDF Printer,PDFDRV,FILE:", FALSE, "PDF Printer", "PDFDRV", "FILE:"},
      {"PDF Printer=PDFDRV,FILE:", TRUE, "PDF Printer", "PDFDRV.DRV", "FILE:"},
      {"PS Printer,PSDRV.EXT,LPT1:", TRUE, "PS Printer", "PSDRV.EXT", "LPT1:"},
      {"Lonely", TRUE, "Lonely", "", ""},
      {"", FALSE, "", "", ""},
      // Parts longer than their fields are cut, the extension kept whole.
      {"DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD,"
       "VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV,PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP",
       TRUE, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV.DRV",
       "PPPPPPPPPPPPPPPPPPPPPPPP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char driver[DRIVER_NAME_SIZE], device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
    ParseDeviceString(c.text, c.add_extension, driver, device, port);
    EXPECT_STREQ(device, c.device);
    EXPECT_STREQ(driver, c.driver);
    EXPECT_STREQ(port, c.port);
  }
}

TEST(DefaultPrinter, IsBuiltFromTheDeviceLineOfWinIni) {
  testing_support::TempDir temp;
  testing_support::StartLikeANewProcess();
  { std::ofstream(temp.windows_dir() + "/WIN.INI") << "[windows]\ndevice=Office Laser,PSDRV,LPT1:\n"; }
  HGLOBAL block = ReadDefaultPrinter();
  ASSERT_NE(block, 0);
  auto* settings = static_cast<PSSTRUCT*>(GlobalLock(block));
  ASSERT_NE(settings, nullptr);
  EXPECT_STREQ(settings->DeviceData, "Office Laser");
  EXPECT_STREQ(settings->Driver, "PSDRV");  // as WIN.INI writes it, without extension
  EXPECT_STREQ(settings->Port, "LPT1:");
  // The block is packed as the driver reads it: copy its words before comparing them.
  WORD mode_kind = settings->ModeKind;
  short mode_size = settings->ModeSize;
  EXPECT_EQ(mode_kind, 0);
  EXPECT_EQ(mode_size, 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), 0);

  { std::ofstream(temp.windows_dir() + "/WIN.INI") << "[windows]\ndevice=\n"; }
  EXPECT_EQ(ReadDefaultPrinter(), 0);
}

}  // namespace
