@echo off
rem Orvo Notes 1.0, the demo product of the Orvo-Install example. A real product would
rem start its program here; this one greets and ends.
echo Welcome to Orvo Notes 1.0.
echo Your notes are kept in the Notes directory of the installation.
