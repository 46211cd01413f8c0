# The level-data readers with a fuzz target each (level_data_fuzz.cpp has their table, and
# corpus/READER/ their seeds). The activity rows test checks every row's reader against it.
set(WUMBLERS_FUZZ_READERS
  ReadCookieFile ReadCountFile ReadCSVFile ReadMultiDigitFile ReadCircusTrainFile
  ReadHopFile ReadTSVFile ReadBalanceFile ReadFeedingFile ReadClockFile)
