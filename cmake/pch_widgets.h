// Precompiled header shared by the window libraries.
#pragma once
#include "cmake/pch_core.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
