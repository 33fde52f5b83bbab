<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="210" height="99" orientation="portrait" margin-left="8" margin-top="5" margin-right="8" margin-bottom="4" offset-x="0" offset-y="0"/>
  <band type="page-header" height="42.9">
    <picture name="PicLogo1" x="0" y="0" width="24" height="13"/>
    <picture name="picQRCode1" x="172.5" y="0" width="13.5" height="13.5"/>
    <text name="txtTitle1" x="26" y="0.35" width="144.5" height="9.3" font="Noto Serif CJK SC" size="17" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">[s.ReceiptTitle]</text>
    <line name="lnTitleA1" x="62.26" y="9.95" width="71.97" height="0" line-width="0.45" line-color="#1f3a68"/>
    <line name="lnTitleB1" x="62.26" y="10.37" width="71.97" height="0" line-color="#1f3a68"/>
    <text name="txtDate1" x="26" y="10.71" width="72.25" height="5.29" size="8" color="#1f3a68" valign="bottom">开票日期：[d.mReceiptDate:yyyy-MM-dd]</text>
    <text name="txtReceiptNO1" x="98.25" y="10.71" width="72.25" height="5.29" size="10" bold="true" color="#c00000" align="right" valign="bottom">No. [d.mReceiptNO]</text>
    <text name="lblRoomNo1" x="0" y="17.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房号</text>
    <text name="txtRoomNo1" x="13.5" y="17.2" width="33" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mRoomNo]</text>
    <text name="lblPrice1" x="46.5" y="17.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房价</text>
    <text name="txtPrice1" x="60" y="17.2" width="33" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mPrice:0.00] 元/晚</text>
    <text name="lblDays1" x="93" y="17.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">天数</text>
    <text name="txtDays1" x="106.5" y="17.2" width="33" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mDays:0.##] 晚</text>
    <text name="lblCharge1" x="139.5" y="17.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房费</text>
    <text name="txtCharge1" x="153" y="17.2" width="33" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mCharge:0.00] 元</text>
    <text name="lblCheckIn1" x="0" y="22.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">入住时间</text>
    <text name="txtCheckIn1" x="13.5" y="22.2" width="79.5" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mCheckIn:yyyy-MM-dd HH:mm]</text>
    <text name="lblCheckOut1" x="93" y="22.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">退房时间</text>
    <text name="txtCheckOut1" x="106.5" y="22.2" width="79.5" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mCheckOut:yyyy-MM-dd HH:mm]</text>
    <text name="lblDeposit1" x="0" y="27.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金</text>
    <text name="txtDeposit1" x="13.5" y="27.2" width="33" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mDeposit:0.00]</text>
    <text name="lblDepositBig1" x="46.5" y="27.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金大写</text>
    <text name="txtDepositBig1" x="60" y="27.2" width="72" height="5" font="Noto Serif CJK SC" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mDepositBig]</text>
    <text name="lblTotal1" x="0" y="32.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计</text>
    <text name="txtTotal1" x="13.5" y="32.2" width="33" height="5" size="8.5" bold="true" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">¥[d.mTotal:0.00]</text>
    <text name="lblTotalBig1" x="46.5" y="32.2" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计大写</text>
    <text name="txtTotalBig1" x="60" y="32.2" width="72" height="5" font="Noto Serif CJK SC" bold="true" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mTotalBig]</text>
    <text name="lblPlace91" x="132" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig91" x="132" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig9]</text>
    <text name="lblPlace81" x="138" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig81" x="138" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig8]</text>
    <text name="lblPlace71" x="144" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">万</text>
    <text name="txtTotalBig71" x="144" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig7]</text>
    <text name="lblPlace61" x="150" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">仟</text>
    <text name="txtTotalBig61" x="150" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig6]</text>
    <text name="lblPlace51" x="156" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig51" x="156" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig5]</text>
    <text name="lblPlace41" x="162" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig41" x="162" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig4]</text>
    <text name="lblPlace31" x="168" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">元</text>
    <text name="txtTotalBig31" x="168" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig3]</text>
    <text name="lblPlace21" x="174" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">角</text>
    <text name="txtTotalBig21" x="174" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig2]</text>
    <text name="lblPlace11" x="180" y="27.2" width="6" height="5" size="8" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">分</text>
    <text name="txtTotalBig11" x="180" y="32.2" width="6" height="5" font="Noto Serif CJK SC" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig1]</text>
    <rectangle name="rcMoney1" x="0" y="17.2" width="186" height="20" line-width="0.5" line-color="#1f3a68"/>
    <text name="lblGuestIndex" x="0" y="38.4" width="8.5" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">序号</text>
    <text name="lblGuestName" x="8.5" y="38.4" width="17.5" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">客人姓名</text>
    <text name="lblGuestPhone" x="26" y="38.4" width="26" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">联系电话</text>
    <text name="lblGuestIDCard" x="52" y="38.4" width="40" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">身份证号</text>
    <text name="lblGuestPlateNo" x="92" y="38.4" width="20.5" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">车牌号码</text>
    <text name="lblGuestAddress" x="112.5" y="38.4" width="62.5" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">常住地址</text>
    <text name="lblGuestVIP" x="175" y="38.4" width="11" height="4.5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">VIP</text>
    <text name="mmLian1" x="188" y="17.2" width="6" height="21.2" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" vertical="true"/>
  </band>
  <band type="detail" height="4.2">
    <text name="txtGuestIndex" x="0" y="0" width="8.5" height="4.2" size="8" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dIndex]</text>
    <text name="txtGuestName" x="8.5" y="0" width="17.5" height="4.2" size="8" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dName]</text>
    <text name="txtGuestPhone" x="26" y="0" width="26" height="4.2" size="8" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dPhone]</text>
    <text name="txtGuestIDCard" x="52" y="0" width="40" height="4.2" size="8" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dIDCard]</text>
    <text name="txtGuestPlateNo" x="92" y="0" width="20.5" height="4.2" size="8" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dPlateNo]</text>
    <text name="txtGuestAddress" x="112.5" y="0" width="62.5" height="4.2" size="8" valign="middle" wrap="true" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dAddress]</text>
    <text name="txtGuestVIP" x="175" y="0" width="11" height="4.2" size="8" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.dVIP]</text>
  </band>
  <band type="page-footer" height="4.5">
    <text name="txtPage" x="146" y="0" width="40" height="4.5" size="7" color="#4d4d4d" align="right" valign="bottom">第 [Page] 页 / 共 [Pages] 页</text>
  </band>
  <band type="report-footer" height="14.44">
    <text name="lblRemark" x="0" y="0" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">备注</text>
    <text name="txtRemark" x="13.5" y="0" width="126" height="5" size="8.5" valign="middle" wrap="true" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mRemark]</text>
    <text name="lblPayee" x="139.5" y="0" width="13.5" height="5" size="8" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">收款人</text>
    <text name="txtPayee" x="153" y="0" width="33" height="5" size="8.5" align="center" valign="middle" shrink="true" padding="0.8" borders="all" line-color="#1f3a68">[d.mPayee]</text>
    <text name="txtBottomRemark" x="0" y="6" width="186" height="8.44" size="7.5" color="#4d4d4d" wrap="true" shrink="true">[s.BottomRemark]</text>
  </band>
</report>
