@echo off
start "" "%~dp0Skyrill.exe" --safe-start
