# The version numbers of what we ship, in this one place: the version
# resource of every shipped file, the programs' manifests and the package's
# name are made from them (resources/shipped/). The About boxes show the same
# numbers in their own texts, as the dialogs stand; the tests hold both to
# the same figures.
set(VIMBREL_VERSION 1.21)  # the product, and VIMBREL.EXE, POMMICK.EXE, groupserver.exe, CTL3D.DLL
set(VLMIGRAT_VERSION 1.0)  # VLMIGRAT.EXE ("version 1.0 (shipped with Vimbrel version 1.21)")
set(VIMBREL_PACKAGE_NAME vimbrel-${VIMBREL_VERSION}.zip)  # what `make dist` writes
